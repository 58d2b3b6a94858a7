#pragma once

#include <QWidget>

#include "core/messages.h"

namespace veltrim {

// Shows the engine's messages as modal boxes with an OK button.
class QtMessages : public MessageSink {
  public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Show(const std::string& text, const std::string& title, MessageIcon icon) override;

  private:
    QWidget* parent_;
};

}  // namespace veltrim
