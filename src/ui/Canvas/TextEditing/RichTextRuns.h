#pragma once
// Turns one stretch of equally formatted editor text back into a text run.
// Formats the whole item already has (bold, italic, underline or
// strikethrough of its style) are not repeated per run, and text drawn in the
// item's own colour keeps no run colour.
#include "core/Model/Items/ResolvedStyle.h"
#include "core/Model/RichText/TextRun.h"

#include <QString>
#include <QTextCharFormat>

#include <vector>

namespace zuvo {

// Appends the run of `text` in `format` to `runs`; equal neighbours are not
// merged here (reading the stored HTML merges them again).
void richTextRuns(const QTextCharFormat& format, const QString& text, const ResolvedStyle& style,
                  std::vector<TextRun>& runs);

} // namespace zuvo
