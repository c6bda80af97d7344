#pragma once
// Where the filter dialogs stand and what they remember: a dialog opens with its top left
// corner at its filter's (or the control's that opened it) and is then kept on the screen; a
// window's place (Left, Top, Width, Height) and its own values (a level, a Max. Records choice)
// are kept in the program's settings store under the window's section. User-interface thread
// only.
#include <QString>

class QHeaderView;
class QObject;
class QWidget;

namespace zelq::filters {

// At iControl's top left corner (a widget, or the filter's face when iControl is a component
// shown on a worksheet; centred on the screen otherwise), then fully on the screen.
void PlaceAt(QWidget& ioDialog, QObject* iControl);
void CentreOnScreen(QWidget& ioDialog);
// iSize: the stored size too.
void LoadPlace(QWidget& ioWindow, const QString& iSection, bool iSize);
void SavePlace(const QWidget& iWindow, const QString& iSection);
int ReadSetting(const QString& iSection, const QString& iKey, int iDefault);
void WriteSetting(const QString& iSection, const QString& iKey, int iValue);
// A grid's or tree list's layout (the columns shown from iFirstHideable on, and every column's
// width) under the section: values "Columns" (the shown ones' numbers joined by ",") and
// "Width0", "Width1" ... Nothing is read from a section without "Columns"; widths outside
// 1..1999 are passed over.
void LoadColumns(QHeaderView& ioHeader, const QString& iSection, int iFirstHideable);
void SaveColumns(const QHeaderView& iHeader, const QString& iSection);

}  // namespace zelq::filters
