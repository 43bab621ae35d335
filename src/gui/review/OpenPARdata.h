#pragma once

class LibraryWindow;
class PARwindow;

// Opens a new portfolio review of the ticked rows of the list the library window shows (the
// holdings of an investment portfolio, else the stock list), in list order. A ticked row whose
// study is gone from the library is said by the library window and left out.
PARwindow *OpenPARdata(LibraryWindow &library);
