// Small edits of valid documents, read by the reader and judged by a plain
// recursive-descent reading of the JSON grammar written here: the reader must
// accept exactly what the grammar accepts, and the board decoder must refuse
// whatever the grammar refuses.
#include "SampleBoards.h"

#include "core/Model/JSON/BoardCodec.h"
#include "core/Model/JSON/JSONReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <random>
#include <string>
#include <string_view>

using namespace zuvo;

namespace {

// The grammar of JSON text, with this reader's limits: no lone surrogate
// escape, no number beyond the range of a double. Input is ASCII.
class Grammar {
public:
    // The text is valid only if one value, with space around it, uses up all of it. Reading goes
    // forward only: at() looks, eat() consumes on a match, and after a failure the position no
    // longer matters because the whole text is refused.
    static bool accepts(std::string_view text)
    {
        Grammar g(text);
        g.space();
        if (!g.value(0))
            return false;
        g.space();
        return g.i_ == text.size();
    }

private:
    explicit Grammar(std::string_view text) : t_(text) {}

    // False at the end of the text, so callers need no bounds check of their own.
    bool at(char c) const { return i_ < t_.size() && t_[i_] == c; }
    bool eat(char c)
    {
        if (!at(c))
            return false;
        ++i_;
        return true;
    }
    void space()
    {
        while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r'))
            ++i_;
    }
    // A remainder shorter than the word compares unequal. The position never passes the end of the
    // text, which substr would answer with an exception.
    bool literal(std::string_view word)
    {
        if (t_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }
    bool value(int depth)
    {
        // Only bounds the recursion. The seeds nest a few levels and an edit round adds at most
        // three characters, so no tested text comes near 64 and the reader's own limit need not
        // agree with it.
        if (depth > 64)
            return false;
        if (at('{'))
            return object(depth);
        if (at('['))
            return array(depth);
        if (at('"'))
            return string();
        if (at('t'))
            return literal("true");
        if (at('f'))
            return literal("false");
        if (at('n'))
            return literal("null");
        return number();
    }
    bool object(int depth)
    {
        eat('{');
        space();
        if (eat('}'))
            return true;
        // After a comma another member has to follow, so {"a":1,} is refused: string() finds the
        // closing brace where a quote is due.
        do {
            space();
            if (!string())
                return false;
            space();
            if (!eat(':'))
                return false;
            space();
            if (!value(depth + 1))
                return false;
            space();
        } while (eat(','));
        return eat('}');
    }
    bool array(int depth)
    {
        eat('[');
        space();
        if (eat(']'))
            return true;
        // As with objects, a comma demands another value. In [1,] the closing bracket falls
        // through to number(), which finds no digits.
        do {
            space();
            if (!value(depth + 1))
                return false;
            space();
        } while (eat(','));
        return eat(']');
    }
    bool hex4(unsigned& code)
    {
        code = 0;
        for (int k = 0; k < 4; ++k) {
            if (i_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_])))
                return false;
            const char c = t_[i_++];
            // Setting bit 0x20 turns an upper-case letter into lower case, so E and e both give
            // 14. The digits 00e9 add up to 14 * 16 + 9 = 233.
            code = code * 16 + unsigned(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return true;
    }
    bool string()
    {
        if (!eat('"'))
            return false;
        while (i_ < t_.size()) {
            const unsigned char c = static_cast<unsigned char>(t_[i_++]);
            if (c == '"')
                return true;
            // Control characters must be escaped in JSON. Bytes from 0x80 up are refused because
            // the input is ASCII, which spares this grammar any UTF-8 rules.
            if (c < 0x20 || c >= 0x80)
                return false;
            if (c != '\\')
                continue;
            if (i_ >= t_.size())
                return false;
            const char e = t_[i_++];
            if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos)
                continue;
            unsigned code = 0;
            if (e != 'u' || !hex4(code))
                return false;
            // A low surrogate is only valid right after a high one, and that pair is consumed
            // together below, so one met here stands alone.
            if (code >= 0xDC00 && code <= 0xDFFF)
                return false;
            if (code >= 0xD800 && code <= 0xDBFF) {
                unsigned low = 0;
                if (!literal("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
            }
        }
        return false;
    }
    bool digits()
    {
        const std::size_t start = i_;
        while (i_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i_])))
            ++i_;
        return i_ > start;
    }
    bool number()
    {
        const std::size_t start = i_;
        eat('-');
        // After a leading zero no further digit is consumed. In 01 the 1 is left over, and whoever
        // called finds neither a comma, a closing bracket nor the end there.
        if (eat('0')) {
        } else if (!digits()) {
            return false;
        }
        if (eat('.') && !digits())
            return false;
        if (at('e') || at('E')) {
            ++i_;
            if (!eat('+'))
                eat('-');
            if (!digits())
                return false;
        }
        // strtod follows the decimal point of the current locale, so the conversion is tied to the
        // C locale, created once and kept for the whole run.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
        const std::string text(t_.substr(start, i_ - start));
        // A number too large for a double, such as 1e999, comes back infinite and is refused. One
        // too small becomes 0 or a denormal and is accepted.
        return !std::isinf(strtod_l(text.c_str(), nullptr, c));
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

// Makes one to three random edits: insert, erase or replace a character, drawn from those that
// carry meaning in JSON. The position may be the very end, where an insert appends and the other
// two do nothing, so some texts come back unchanged.
std::string mutated(std::string text, std::mt19937& random)
{
    static const std::string alphabet = "{}[]:,\" \\0123456789-+.eEtrufalsnxu";
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < edits; ++k) {
        const std::size_t at = random() % (text.size() + 1);
        const char c = alphabet[random() % alphabet.size()];
        switch (random() % 3) {
        case 0:
            text.insert(at, 1, c);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = c;
            break;
        }
    }
    return text;
}

// Only a DecodingError counts as a refusal. Any other exception leaves this function and fails the
// test.
bool readerAccepts(const std::string& text)
{
    try {
        (void)parseJSON(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

} // namespace

TEST(JSONGrammarFuzz, TheReaderAcceptsExactlyTheGrammar)
{
    const std::string seeds[] = {
        R"({"a":[1,-2.5e3,true,false,null,"s\n\u00e9"],"b":{"c":{}},"d":[],"e":"x"})",
        R"([{"k":"v","w":0.125},[[]],"\uD83D\uDE42",1E+2,-0])",
        R"("plain")",
        "false",
        "12345678901234567890.5e-3",
    };
    // The sequence of mt19937 is fixed by the C++ standard and the edits use plain remainders, not
    // library distributions, so each run tries the same texts and a failure can be repeated.
    std::mt19937 random(2026);
    int disagreements = 0;
    // The five seeds take turns, 8000 rounds each. Five disagreements end the loop, so a broken
    // reader does not flood the log.
    for (int round = 0; round < 40000 && disagreements < 5; ++round) {
        const std::string text = mutated(seeds[round % std::size(seeds)], random);
        const bool expected = Grammar::accepts(text);
        if (readerAccepts(text) != expected) {
            ++disagreements;
            ADD_FAILURE() << (expected ? "refused valid " : "accepted invalid ") << text;
        }
    }
}

TEST(JSONGrammarFuzz, TheBoardDecoderRefusesWhatTheGrammarRefuses)
{
    // The item fills position, style and source with nested values, so that edits land in many
    // parts of what the decoder reads.
    const std::string seed = test::boardWithItem(
                                 R"({"id": 1, "miroID": "m", "kind": "k", "position": {"canvas": {"x": 1, "y": 2}},
        "rotation": 0.5, "scale": 1, "style": {"a": "b", "c": [1, true]}, "source": {"t": "x", "n": null}})")
                                 .toStdString();
    std::mt19937 random(19);
    int disagreements = 0;
    for (int round = 0; round < 20000 && disagreements < 5; ++round) {
        const std::string text = mutated(seed, random);
        // Checks one direction only: text with valid grammar may still be no board, so the decoder
        // is free to accept or refuse it and the round is skipped.
        if (Grammar::accepts(text))
            continue;
        try {
            (void)decodeBoard(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
            ++disagreements;
            ADD_FAILURE() << "decoded invalid " << text;
        } catch (const DecodingError&) {
        }
    }
}
