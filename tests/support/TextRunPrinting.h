/*
 * Prints a run as its quoted text, a word for each style that is on, then the colors and link that
 * are set, so a plain run shows only its text.
 */
#pragma once
// Readable gtest output for text runs.
#include "core/Model/RichText/TextRun.h"

#include <ostream>

namespace zuvo {

// gtest finds this overload through the argument's namespace, so it has to stay in zuvo.
inline void PrintTo(const TextRun& run, std::ostream* os)
{
    *os << '"' << run.text.toStdString() << '"' << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
        << (run.underline ? " underline" : "") << (run.strikethrough ? " strike" : "");
    auto color = [os](const char* name, const RGBA& c) {
        *os << ' ' << name << '(' << c.red << ',' << c.green << ',' << c.blue << ',' << c.alpha << ')';
    };
    if (run.color)
        color("color", *run.color);
    if (run.background)
        color("background", *run.background);
    if (run.link)
        *os << " link=" << run.link->toStdString();
}

} // namespace zuvo
