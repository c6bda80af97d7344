#pragma once
// A path field with its "..." button on one row, as the server's windows show every file
// and folder field. User-interface thread only.
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

namespace zelq::window {

// The row holding iField (reparented into it) and the button named iField's name and
// "Browse", which calls iBrowse.
QWidget* MakeBrowseField(QLineEdit* iField, std::function<void()> iBrowse);
// What a browser chose goes into the field, which gets the focus with its text selected.
void TakeChosenPath(QLineEdit* iField, const QString& iChosen);

}  // namespace zelq::window
