#pragma once

// Text that wraps between words only. Qt's line breaking also breaks inside a word where the
// Unicode rules allow it, after the point of ".9797" or a hyphen, so a number could be split
// across lines; this keeps every word whole wherever a label or a painted paragraph wraps it.

#include <QString>

namespace veltrim {

// `text` with a word joiner (U+2060, drawn as nothing and dropped when a PDF's text is read)
// at every place inside a word where a line could otherwise break; breaks stay after spaces and
// line ends.
QString WholeWords(const QString& text);

}  // namespace veltrim
