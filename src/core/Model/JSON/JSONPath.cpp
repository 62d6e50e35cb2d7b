#include "core/Model/JSON/JSONPath.h"

#include "core/Model/JSON/UTF8Text.h"

namespace zuvo {

QString JSONPath::text() const
{
    QString out;
    append(out);
    return out;
}

void JSONPath::append(QString& out) const
{
    // The chain is at most as long as the nesting limit, so recursion is bounded.
    if (parent_)
        parent_->append(out);
    switch (kind_) {
    case Kind::Root:
        break;
    case Kind::Utf8Key:
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += utf8Text(utf8_);
        break;
    case Kind::StringKey:
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += *string_;
        break;
    case Kind::Index:
        out += QLatin1Char('[') + QString::number(index_) + QLatin1Char(']');
        break;
    }
}

} // namespace zuvo
