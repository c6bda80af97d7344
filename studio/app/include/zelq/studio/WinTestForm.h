#pragma once
// The Help menu's "Test" window: empty, captioned "Test", freed when closed.
#include <QDialog>

namespace zelq::studio {

class TWinTestForm : public QDialog {
  Q_OBJECT
public:
  explicit TWinTestForm(QWidget* iParent);
};

}  // namespace zelq::studio
