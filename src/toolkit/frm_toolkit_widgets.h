#pragma once

// Small pieces the toolkit dialog's tab files share.

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QString>
#include <QVBoxLayout>
#include <string_view>

#include "toolkit/chord_angle_arc.h"

namespace veltrim {

inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A style sheet that draws a label's or box's text in the colour.
inline QString ColourStyle(const ToolkitColour& colour) {
    return QString("color: rgb(%1, %2, %3);").arg(colour.red).arg(colour.green).arg(colour.blue);
}

// Empties a selector and lists table in it, in order.
template <typename Table>
void Fill(QComboBox* selector, const Table& table) {
    // Filling is not the operator's choice: the stored setting must survive it.
    const QSignalBlocker quiet(selector);
    selector->clear();
    for (std::string_view entry : table) selector->addItem(Q(entry));
}

// A box's prompt is the only text that belongs to it alone (its caption may sit in a grid row it
// shares, or be missing), so a screen reader hears the prompt as the box's name.
inline void SetPrompt(QWidget* box, const QString& prompt) {
    box->setToolTip(prompt);
    box->setAccessibleName(prompt);
}

// A captioned frame inside parent, whose grid the caller fills.
inline QGridLayout* FramedGrid(QWidget* parent, const char* caption, QBoxLayout* into) {
    auto* frame = new QGroupBox(caption, parent);
    into->addWidget(frame);
    return new QGridLayout(frame);
}

// A tab page holding one captioned frame, whose grid the caller fills.
inline QGridLayout* FramedPage(QWidget* page, const char* caption) {
    auto* outer = new QVBoxLayout(page);
    QGridLayout* grid = FramedGrid(page, caption, outer);
    outer->addStretch();
    return grid;
}

}  // namespace veltrim
