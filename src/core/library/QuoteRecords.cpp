#include "library/QuoteRecords.h"

#include "library/Transaction.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "worksheet/Section4.h"
#include "worksheet/Section5.h"
#include "worksheet/WorksheetBasics.h"

#include <QSqlQuery>
#include <QVariant>

namespace library {

QString studyWithPrice(const QString &studyText, const QString &price, QStringView highPrice, QStringView lowPrice,
                       double averageYield)
{
    namespace line = study::line;
    study::StudyLines lines;
    study::splitText(studyText, lines);
    lines[line::CurrentPrice] = price;
    const double p = text::toNumber(price);
    // Without a projected high price there is nothing to measure the new price against, nor a ratio
    // without a low price: one at or below 0 is none.
    const std::optional<double> high = worksheet::priceOf(highPrice);
    const std::optional<double> low = worksheet::priceOf(lowPrice);
    if (high && p > 0) {
        // The ratio as the worksheet stores it; the return is the appreciation with the row's
        // five-year yield, as the row has no yield at the forecast high to add.
        if (low && !lines[line::UpDownRatio].isEmpty())
            lines[line::UpDownRatio] = worksheet::upDownText(worksheet::zoneFigures(*high, *low, p, true).upDown);
        worksheet::Section5Numbers prices;
        prices.currentPrice = p;
        prices.highPrice = *high;
        const double projected = worksheet::section5Figures(prices).totRetAppreciation + averageYield;
        if (!lines[line::ProjectedAnnualReturn].isEmpty())
            lines[line::ProjectedAnnualReturn] = text::format(projected, u"-#.00");
        const double yield = text::toNumber(lines[line::CurrentDividend]) / p;
        const bool percent = text::sameWord(lines[line::DataSourceCode], u"M");
        lines[line::CurrentYield] = text::format(percent ? yield * 100 : yield, u"#.000");
    }
    return study::serialise(lines);
}

QuoteWriteResult writeStockQuotes(QSqlDatabase &db, const QVector<QuoteWrite> &quotes)
{
    QuoteWriteResult result;
    // Each study is rebuilt around its price from the row as read: no other copy writes between.
    Transaction transaction(db, Transaction::Begin::Immediate);
    for (const QuoteWrite &quote : quotes) {
        QSqlQuery read(db);
        read.prepare(QStringLiteral("SELECT HighPrice, LowPrice, Yield, SSG FROM Stocks WHERE ID=?"));
        read.addBindValue(quote.id);
        if (!transaction.exec(read))
            break;
        if (!read.next())
            continue;
        QString ssg = read.value(3).toString();
        // A damaged study is not rebuilt around a price; only the columns change.
        if (study::isWholeStudyText(ssg))
            ssg = studyWithPrice(ssg, quote.price, read.value(0).toString(), read.value(1).toString(),
                                 text::toNumber(read.value(2).toString()));
        read.finish();
        QSqlQuery write(db);
        write.prepare(QStringLiteral("UPDATE Stocks SET Price=?, PriceDate=?, SSG=? WHERE ID=?"));
        write.addBindValue(boundText(quote.price));
        write.addBindValue(boundText(quote.date));
        write.addBindValue(boundText(ssg));
        write.addBindValue(quote.id);
        if (!transaction.exec(write))
            break;
        result.written.append(quote.id);
        result.study.insert(quote.id, ssg);
    }
    result.ok = transaction.commit();
    result.error = transaction.error();
    if (!result.ok) {
        result.written.clear();
        result.study.clear();
    }
    return result;
}

QuoteWriteResult writeHoldingQuotes(QSqlDatabase &db, const QVector<QuoteWrite> &quotes)
{
    QuoteWriteResult result;
    Transaction transaction(db);
    for (const QuoteWrite &quote : quotes) {
        QSqlQuery write(db);
        write.prepare(QStringLiteral("UPDATE Investments SET Price=?, PriceDate=? WHERE ID=?"));
        write.addBindValue(boundText(quote.price));
        write.addBindValue(boundText(quote.date));
        write.addBindValue(quote.id);
        if (!transaction.exec(write))
            break;
        if (write.numRowsAffected() > 0)
            result.written.append(quote.id);
    }
    result.ok = transaction.commit();
    result.error = transaction.error();
    if (!result.ok)
        result.written.clear();
    return result;
}

} // namespace library
