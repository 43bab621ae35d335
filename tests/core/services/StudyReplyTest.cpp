/*
 * Judges hand-made replies for a ticker through four functions and compares the kind, message and
 * text that come back. Studies start as a list of lines from studyLines, and a test row spoils one
 * by changing its ticker, price, notes, line count or line ends. The same content goes to several
 * callers because their answers differ: the library fetch and the study window give a refusal its
 * own kind, while the batch folds it into its stop message. Status and bytes are passed in
 * directly, so the tests make no request and can run in any order.
 */
#include "services/StudyReply.h"
#include "study/StudyLines.h"
#include "study/StudyText.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace studydata;
using Kind = ReplyJudgement::Kind;

namespace {

// A hand-made study of `count` lines: line n reads "L<n>", with the price, ticker and notes lines set.
QStringList studyLines(const QString &ticker, int count = study::kLineCount, const QString &notes = "Notes",
                       const QString &price = "12.50")
{
    // Filler lines come first and the three lines that matter are written over them, so the number
    // of lines stays exactly `count`.
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines.append(QStringLiteral("L%1").arg(n));
    // The line constants count from 1 and the list from 0, hence the 1 taken off. The guard keeps
    // a study cut short of that line from being indexed past its end.
    if (count >= study::line::CurrentPrice)
        lines[study::line::CurrentPrice - 1] = price;
    if (count >= study::line::TickerSymbol)
        lines[study::line::TickerSymbol - 1] = ticker;
    if (count >= study::line::StudyNotes)
        lines[study::line::StudyNotes - 1] = notes;
    return lines;
}

// Turns lines into the bytes a service would send, with `lineEnd` after the last line too. 537
// lines therefore hold 537 line ends, where join alone would give 536.
QByteArray joined(const QStringList &lines, const char *lineEnd = "\r\n")
{
    return (lines.join(QLatin1String(lineEnd)) + QLatin1String(lineEnd)).toUtf8();
}

// Must stay above kStudyText, which is made from it: objects at this level are initialised from
// top to bottom within a file.
const QByteArray kStudy = joined(studyLines("MSFT"));
const QString kStudyText = QString::fromUtf8(kStudy);

// Gives a kind as words, so that a failed comparison prints "refusal" and not a bare number.
const char *kindName(Kind kind)
{
    // There is no default branch, which lets a compiler warn when a new kind has no name here. The
    // return after the switch serves values outside the enumeration.
    switch (kind) {
    case Kind::Study:
        return "study";
    case Kind::Refusal:
        return "refusal";
    case Kind::NotAStudy:
        return "not a study";
    case Kind::Status:
        return "error status";
    }
    return "";
}

// Expected sentences for the rows that ask for MSFT. The ticker asked for is part of the text, so
// these rows can't be reused with another ticker.
const QString kNotAStudy = "The data service's reply for MSFT is not a study file. Nothing was changed.";
const QString kAaplStudy = "The data service's reply for MSFT is a study of AAPL, not of MSFT. Nothing was changed.";
const QString kNoPrice = "The data service's reply for MSFT is a study whose price is not a number. Nothing was "
                         "changed.";

} // namespace

TEST(StudyReply, TheLibraryFetchTakesOnlyAPlausibleStudy)
{
    // Every row is asked as MSFT. Rows with two things wrong fix the order of the tests: "Ticker
    // not found. Password Does Not Match" must give the password message, and a reply naming both
    // e-mail and password must give the e-mail one, whichever comes first in the text.
    const struct {
        const char *what;
        int status;
        QByteArray content;
        // A study sent with status 500 is Status with no message, yet a 404 page holding "Not
        // Found" is a Refusal. The status alone doesn't decide the kind.
        Kind kind;
        QString message;
    } cases[] = {
        {"a study", 200, kStudy, Kind::Study, ""},
        {"LF line ends", 200, joined(studyLines("MSFT"), "\n"), Kind::Study, ""},
        {"CR line ends", 200, joined(studyLines("MSFT"), "\r"), Kind::Study, ""},
        {"no last line end", 200, studyLines("MSFT").join("\r\n").toUtf8(), Kind::Study, ""},
        {"the ticker in small letters", 200, joined(studyLines("msft")), Kind::Study, ""},
        {"notes saying not found", 200, joined(studyLines("MSFT", 537, "Dividend not found in 2019")), Kind::Study, ""},
        {"no price", 200, joined(studyLines("MSFT", 537, "Notes", "")), Kind::Study, ""},
        {"a price with blanks and a thousands separator", 200, joined(studyLines("MSFT", 537, "Notes", " 1,234.5 ")),
         Kind::Study, ""},
        {"another ticker's study", 200, joined(studyLines("AAPL")), Kind::NotAStudy, kAaplStudy},
        {"a study with a blank ticker", 200, joined(studyLines(" ")), Kind::NotAStudy,
         "The data service's reply for MSFT is a study of another stock, not of MSFT. Nothing was changed."},
        {"a study whose ticker is a long line", 200, joined(studyLines(QString(40, 'Z'))), Kind::NotAStudy,
         "The data service's reply for MSFT is a study of another stock, not of MSFT. Nothing was changed."},
        {"a word for the price", 200, joined(studyLines("MSFT", 537, "Notes", "S91")), Kind::NotAStudy, kNoPrice},
        {"a price followed by words", 200, joined(studyLines("MSFT", 537, "Notes", "12.50 USD")), Kind::NotAStudy,
         kNoPrice},
        {"536 lines", 200, joined(studyLines("MSFT", 536)), Kind::NotAStudy, kNotAStudy},
        {"538 lines", 200, joined(studyLines("MSFT", 538)), Kind::NotAStudy, kNotAStudy},
        {"a study with status 500", 500, kStudy, Kind::Status, ""},
        // A study's own words are no refusal of the service, whatever else is wrong with it.
        {"another ticker's study saying not found", 200, joined(studyLines("AAPL", 537, "Guidance not found")),
         Kind::NotAStudy, kAaplStudy},
        {"a study saying not found with status 500", 500, joined(studyLines("MSFT", 537, "Guidance not found")),
         Kind::Status, ""},
        {"an error page", 503, "<html><h1>Service Unavailable</h1></html>", Kind::Status, ""},
        {"534 characters", 200, QByteArray(534, 'x'), Kind::NotAStudy, kNotAStudy},
        {"an empty page", 200, "", Kind::NotAStudy, kNotAStudy},
        {"a NUL inside", 200, kStudy.left(100) + '\0' + kStudy.mid(101), Kind::NotAStudy, kNotAStudy},
        {"unknown email", 200, "Error: Email Not In Database", Kind::Refusal,
         "NAIC Username not found\nCheck preferences settings"},
        {"not authorised", 200, "MEMBER IS NOT AUTHORIZED FOR OPS", Kind::Refusal,
         "NAIC Member is not authorized for OPS"},
        {"password and not found", 200, "Ticker not found. Password Does Not Match", Kind::Refusal,
         "NAIC password does not match username\nCheck preferences settings"},
        {"email and password", 200, "password does not match; email not in database", Kind::Refusal,
         "NAIC Username not found\nCheck preferences settings"},
        {"not a subscriber", 200, "Sorry, you are NOT A SUBSCRIBER TO rorivodaviru.com.", Kind::Refusal,
         "RorivOdaviru username or password is not valid\nCheck preferences settings"},
        {"not found", 200, "Symbol not found", Kind::Refusal, "Ticker Symbol MSFT Not Found"},
        {"an HTTP error page", 404, "<html><h1>404 Not Found</h1></html>", Kind::Refusal,
         "Ticker Symbol MSFT Not Found"},
    };
    for (const auto &c : cases) {
        const ReplyJudgement j = libraryFetchReply(c.status, c.content, "MSFT");
        // Compares the characters of the two names; comparing the pointers would only test where
        // the literals are stored.
        EXPECT_STREQ(kindName(j.kind), kindName(c.kind)) << c.what;
        EXPECT_EQ(j.message, c.message) << c.what;
        // The flag is expected exactly where the message opens with "Ticker Symbol". "NAIC
        // Username not found" must leave it false although it also says "not found".
        EXPECT_EQ(j.tickerNotFound, c.message.startsWith("Ticker Symbol")) << c.what;
        if (c.kind == Kind::Study) {
            // Whatever its line ends, the study is taken as 537 lines ended by CR+LF.
            EXPECT_EQ(j.text.count("\r\n"), study::kLineCount) << c.what;
            // With all line ends removed, both sides must have the same length, so no character
            // was dropped or added, such as the blanks around " 1,234.5 ". The text is copied
            // first because remove() changes the string it is called on.
            EXPECT_EQ(QString(j.text).remove('\r').remove('\n').size(),
                      QString::fromUtf8(c.content).remove('\r').remove('\n').size())
                << c.what;
        }
    }
    // The table checks only counts and lengths; this compares the whole text, character by
    // character.
    EXPECT_EQ(libraryFetchReply(200, kStudy, "MSFT").text, kStudyText);

    // A price of 0 or below is no price: the study is taken without one, for the library to list none.
    for (const char *price : {"0", "0.00", "-3.5"}) {
        const ReplyJudgement j = libraryFetchReply(200, joined(studyLines("MSFT", 537, "Notes", price)), "MSFT");
        // Stops the test here on a wrong kind, since the lines split out below mean something only
        // for a study.
        ASSERT_EQ(j.kind, Kind::Study) << price;
        study::StudyLines lines;
        study::splitText(j.text, lines);
        // StudyLines is indexed by the line number itself, unlike the list in studyLines. A null
        // and an empty QString compare equal, so either one passes.
        EXPECT_EQ(lines[study::line::CurrentPrice], QString()) << price;
        // The price is kept as it was written: "0.00" must come back as "0.00", not as "0".
        EXPECT_EQ(j.refusedPrice, QLatin1String(price)) << "kept for the caller to name";
        // The batch must blank the same price, so a study reads alike whichever way it was
        // fetched.
        EXPECT_EQ(batchReply(200, joined(studyLines("MSFT", 537, "Notes", price)), "MSFT").text, j.text) << price;
    }
}

TEST(StudyReply, TheStudyWindowHasItsOwnRefusals)
{
    // The status is 200 throughout, so the content alone decides each row. The credential messages
    // name a different service than the library fetch does for the same words.
    const struct {
        QByteArray content;
        Kind kind;
        QString message;
    } cases[] = {
        {kStudy, Kind::Study, ""},
        {joined(studyLines("MSFT", 537, "Guidance not found")), Kind::Study, ""},
        {"Email Not In Database", Kind::Refusal, "Better Investing Username not found\nCheck preferences settings"},
        {"Password Does Not Match; not found", Kind::Refusal,
         "Better Investing password does not match username\nCheck preferences settings"},
        {"You are not a subscriber to RorivOdaviru.com", Kind::Refusal,
         "RorivOdaviru username or password is not valid\nCheck preferences settings"},
        {"NOT FOUND", Kind::Refusal, "Ticker Symbol MSFT Not Found"},
        // The library's refusal for members is not one of the study window's.
        {"Member is not authorized for OPS", Kind::NotAStudy, kNotAStudy},
        {joined(studyLines("IBM")), Kind::NotAStudy,
         "The data service's reply for MSFT is a study of IBM, not of MSFT. Nothing was changed."},
    };
    for (const auto &c : cases) {
        const ReplyJudgement j = studyWindowReply(200, c.content, "MSFT");
        // Rows have no label of their own, so the first 40 bytes of the content stand in. The
        // temporary array lives until the whole statement ends, long enough for its pointer to be
        // printed.
        EXPECT_STREQ(kindName(j.kind), kindName(c.kind)) << c.content.left(40).constData();
        EXPECT_EQ(j.message, c.message) << c.content.left(40).constData();
    }
}

TEST(StudyReply, TheBatchStopsAtAnythingButAStudySayingWhatCame)
{
    // Puts the reason inside the batch's fixed sentence, which tells the user which studies were
    // updated. A refusal's own words are added after the result, separated by a blank line.
    const auto stopped = [](const QString &why) {
        return "Update Data stopped at MSFT: " + why +
               ". The studies before it were updated; MSFT and those after it are unchanged.";
    };
    const QString notAStudy = stopped("the data service's reply is not a study file");
    // No row expects Refusal: a wrong password or an unknown ticker is NotAStudy for the batch,
    // and only the message tells it from a page of junk. The runs of 534, 535 and 4000 characters
    // show that length makes no difference to that answer.
    const struct {
        const char *what;
        int status;
        QByteArray content;
        Kind kind;
        QString message;
    } cases[] = {
        {"a study", 200, kStudy, Kind::Study, ""},
        {"534 characters", 200, QByteArray(534, 'x'), Kind::NotAStudy, notAStudy},
        {"535 characters", 200, QByteArray(535, 'x'), Kind::NotAStudy, notAStudy},
        {"a long error page", 200, QByteArray(4000, 'e'), Kind::NotAStudy, notAStudy},
        {"a study with status 404", 404, kStudy, Kind::Status, ""},
        {"another ticker's study", 200, joined(studyLines("AAPL")), Kind::NotAStudy,
         stopped("the data service's reply is a study of AAPL, not of MSFT")},
        {"a word for the price", 200, joined(studyLines("MSFT", 537, "Notes", "S91")), Kind::NotAStudy,
         stopped("the data service's reply is a study whose price is not a number")},
        {"a wrong password", 200, "Password Does Not Match", Kind::NotAStudy,
         stopped("the data service refused it") +
             "\n\nNAIC password does not match username\nCheck preferences settings"},
        {"not a subscriber", 200, "You are not a subscriber to RorivOdaviru.com", Kind::NotAStudy,
         stopped("the data service refused it") +
             "\n\nRorivOdaviru username or password is not valid\nCheck preferences settings"},
        {"an unknown ticker", 200, "Symbol not found", Kind::NotAStudy,
         stopped("the data service refused it") + "\n\nTicker Symbol MSFT Not Found"},
    };
    for (const auto &c : cases) {
        // The ticker passed here is also the one named in the stop message, both as the place of
        // the stop and as the first study left unchanged.
        const ReplyJudgement j = batchReply(c.status, c.content, "MSFT");
        EXPECT_STREQ(kindName(j.kind), kindName(c.kind)) << c.what;
        EXPECT_EQ(j.message, c.message) << c.what;
    }
    // A study with LF line ends must come out equal to the CR+LF one, as it does for the library
    // fetch.
    EXPECT_EQ(batchReply(200, joined(studyLines("MSFT"), "\n"), "MSFT").text, kStudyText);
}

// A file has no status, so its content alone decides. The wording speaks of "the study file" where
// a reply speaks of the data service.
TEST(StudyReply, AStudyFolderFileIsTakenOnlyAsAStudyOfItsTicker)
{
    // Uses CR line ends and a ticker with a point, so both the line ends and the ticker comparison
    // are put to use.
    const ReplyJudgement taken = studyFileReply(joined(studyLines("BRK.B"), "\r"), "BRK.B");
    EXPECT_EQ(taken.kind, Kind::Study);
    EXPECT_EQ(taken.text, QString::fromUtf8(joined(studyLines("BRK.B"))));

    // The two tickers differ only in the letter after the point, so a comparison that stopped at
    // "BRK" would wrongly take this file.
    const ReplyJudgement refused = studyFileReply(joined(studyLines("BRK.A")), "BRK.B");
    EXPECT_EQ(refused.kind, Kind::NotAStudy);
    EXPECT_EQ(refused.message, "The study file for BRK.B is a study of BRK.A, not of BRK.B. Nothing was changed.");
    // Holds the bare finding, without the opening words or "Nothing was changed.", so it can be
    // set into another sentence.
    EXPECT_EQ(refused.what, "a study of BRK.A, not of BRK.B");
    const ReplyJudgement noPrice = studyFileReply(joined(studyLines("BRK.B", 537, "Notes", "S91")), "BRK.B");
    EXPECT_EQ(noPrice.message, "The study file for BRK.B is a study whose price is not a number. Nothing was changed.");
    // A file of another kind gets the general message, because there is no ticker or price in it
    // to complain about.
    EXPECT_EQ(studyFileReply("SQLite format 3", "BRK.B").message,
              "The study file for BRK.B is not a study file. Nothing was changed.");
}
