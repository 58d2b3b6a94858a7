// Words kept whole where text wraps: a paragraph laid out at many widths breaks only after a
// space, never inside a number such as ".9797" or a word such as "min-max", and reads as it was.

#include "widgets/whole_words.h"

#include <QFont>
#include <QTextLayout>
#include <QtTest>

using namespace veltrim;

namespace {

// The lines of `text` laid out by Qt's word wrap at `width` pixels.
QStringList Lines(const QString& text, int width) {
    QTextLayout layout(text, QFont("DejaVu Sans", 10));
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

class WholeWordsTest : public QObject {
    Q_OBJECT

  private slots:
    void breaksOnlyBetweenWords() {
        const QStringList texts = {
            QString::fromUtf8("Trial weight on plane 1 too small: 1x changed 6 % / 4\u00B0. "
                              "Suggested trial weight: .9797."),
            "Judged on the min-max trim correction.",
            "Readings 1/2 and 3-4 of -.0424 @ 045 on and/or off",
        };
        for (const QString& text : texts) {
            const QString whole = WholeWords(text);
            QCOMPARE(QString(whole).remove(QChar(0x2060)), text);
            bool brokeSomewhere = false;
            for (int width = 20; width <= 400; width += 5) {
                const QStringList lines = Lines(whole, width);
                brokeSomewhere = brokeSomewhere || lines.size() > 1;
                for (int k = 0; k + 1 < lines.size(); ++k) {
                    QVERIFY2(lines[k].endsWith(' '), qPrintable(QString("at %1 px: \"%2\" | \"%3\"")
                                                                    .arg(width)
                                                                    .arg(lines[k], lines[k + 1])));
                }
            }
            QVERIFY(brokeSomewhere);
        }
        // Without the joiners Qt splits the number after its point at some width: the fault
        // this guards against.
        const QString plain = "Suggested trial weight: .9797.";
        bool split = false;
        for (int width = 20; width <= 400; width += 5) {
            for (const QString& line : Lines(plain, width)) split = split || line == ".";
        }
        QVERIFY(split);
    }

    void leavesLineEndsAndSpacesAsTheyAre() {
        QCOMPARE(WholeWords(""), QString());
        QCOMPARE(WholeWords("one two\nthree"), QString("one two\nthree"));
        QCOMPARE(WholeWords(QString::fromUtf8("4011\u00A0g\u00B7mm")),
                 QString::fromUtf8("4011\u00A0g\u00B7mm"));
    }
};

QTEST_MAIN(WholeWordsTest)
#include "whole_words_test.moc"
