/*
 * Copies the text in pieces between Qt's line-break positions and puts a joiner at each one that
 * does not follow a space.
 */
#include "widgets/whole_words.h"

#include <QTextBoundaryFinder>

namespace veltrim {

QString WholeWords(const QString& text) {
    constexpr QChar kWordJoiner(0x2060);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString whole;
    whole.reserve(text.size() + text.size() / 4);
    qsizetype from = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0 && at < text.size();
         at = breaks.toNextBoundary()) {
        // `from` stays put, so the next piece carries this text along.
        if (text[at - 1].isSpace()) continue;
        whole += QStringView(text).mid(from, at - from);
        whole += kWordJoiner;
        from = at;
    }
    whole += QStringView(text).mid(from);
    return whole;
}

}  // namespace veltrim
