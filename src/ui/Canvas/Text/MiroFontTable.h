#pragma once
// Miro names fonts by short identifiers ("ffn"), not by installed family
// names. This turns one into the ordered families to try, always ending in
// "Noto Sans", the face every machine running the application has.
#include <QString>
#include <QStringList>

#include <optional>

namespace zuvo {

// Never empty. A missing or empty name, or exactly "None", gives only "Noto
// Sans"; a name is looked up by its lower-cased letters and digits, and an
// unknown one is tried as given with "_" read as a space.
QStringList miroFontCandidates(const std::optional<QString>& miroName);

} // namespace zuvo
