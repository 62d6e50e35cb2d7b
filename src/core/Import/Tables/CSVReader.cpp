#include "core/Import/Tables/CSVReader.h"

namespace zuvo {

namespace {

class CSVParser {
public:
    explicit CSVParser(qsizetype expectedRows) { table_.reserve(static_cast<std::size_t>(expectedRows)); }

    void read(QChar c)
    {
        if (inQuotes_) {
            if (!quotePending_) {
                if (c == QLatin1Char('"'))
                    quotePending_ = true;
                else
                    field_.append(c);
                return;
            }
            quotePending_ = false;
            if (c == QLatin1Char('"')) { // a doubled quote stands for one
                field_.append(c);
                return;
            }
            inQuotes_ = false; // the pending quote closed the field's quotes
        }
        readUnquoted(c);
    }

    CSVTable finish()
    {
        endRow();
        return std::move(table_);
    }

private:
    void readUnquoted(QChar c)
    {
        switch (c.unicode()) {
        case u'"':
            if (field_.isEmpty())
                inQuotes_ = true;
            else
                field_.append(c);
            break;
        case u',':
            row_.append(std::move(field_));
            field_ = QString();
            rowHasComma_ = true;
            break;
        case u'\n':
            endRow();
            break;
        default:
            field_.append(c);
        }
    }

    // An empty line (no comma, no text) adds nothing.
    void endRow()
    {
        if (rowHasComma_ || !field_.isEmpty()) {
            row_.append(std::move(field_));
            table_.push_back(std::move(row_));
        }
        row_ = QStringList();
        field_ = QString();
        rowHasComma_ = false;
    }

    CSVTable table_;
    QStringList row_;
    QString field_;
    bool rowHasComma_ = false;
    bool inQuotes_ = false;
    bool quotePending_ = false;
};

} // namespace

CSVTable parseCSV(const QString& text)
{
    QStringView view(text);
    if (view.startsWith(QChar(0xFEFF)))
        view = view.sliced(1);

    CSVParser parser(view.count(QLatin1Char('\n')) + 1);
    // Only ASCII characters steer the reader, so walking UTF-16 units reads the
    // same as walking scalars: a surrogate is never a quote, comma or line end.
    const qsizetype size = view.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = view[i];
        if (c == QLatin1Char('\r') && i + 1 < size && view[i + 1] == QLatin1Char('\n'))
            continue; // CR LF is one line end
        parser.read(c);
    }
    return parser.finish();
}

} // namespace zuvo
