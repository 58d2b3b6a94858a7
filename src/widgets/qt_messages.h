#pragma once

#include <QWidget>

#include "core/confirmation.h"
#include "core/messages.h"

namespace veltrim {

// Shows the engine's messages as modal boxes with an OK button, and its questions as modal boxes
// with "Yes" and "No".
class QtMessages : public MessageSink, public Confirmation {
  public:
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    void Show(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool Confirm(const std::string& question, const std::string& title) override;
    bool ConfirmYesByDefault(const std::string& question, const std::string& title) override;

  private:
    QWidget* Over() const;
    bool Ask(const std::string& question, const std::string& title, bool yesByDefault);

    QWidget* parent_;
};

}  // namespace veltrim
