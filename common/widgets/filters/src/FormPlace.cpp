/*
 * Positions dialogs and keeps window places, column layouts and single integer settings in the
 * data store, one section per window or grid. Each save reads the store, changes its local object
 * and hands it back through SaveDataStore, without which the writes would not be passed on. The
 * load functions leave the window or header alone when its section holds no saved place or
 * columns.
 */
#include "zelq/filters/FormPlace.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

#include "zelq/model/FilterHost.h"
#include "zelq/widgets/SmallDialogs.h"

namespace zelq::filters {

namespace {

// The widget that shows iControl: itself, or the face on a worksheet named after a component.
QWidget* WidgetOf(QObject* iControl) {
  if (auto* w = qobject_cast<QWidget*>(iControl)) return w;
  // Without a name there is nothing to search for among the top-level windows. Below, the first
  // visible match wins and hidden ones are passed over.
  if (!iControl || iControl->objectName().isEmpty()) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QWidget* w : top->findChildren<QWidget*>(iControl->objectName()))
      if (w->isVisible()) return w;
  return nullptr;
}

}  // namespace

void CentreOnScreen(QWidget& ioDialog) {
  const QScreen* screen = ioDialog.screen() ? ioDialog.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame geometry includes the title bar and borders, and move() positions that same frame,
  // so the window is centred as the user sees it.
  QRect r = ioDialog.frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  ioDialog.move(r.topLeft());
}

void PlaceAt(QWidget& ioDialog, QObject* iControl) {
  QWidget* control = WidgetOf(iControl);
  if (!control) {
    CentreOnScreen(ioDialog);
    return;
  }
  // Puts the dialog's top left corner on that of the control, then corrects it in case the control
  // is near a screen edge.
  ioDialog.move(control->mapToGlobal(QPoint(0, 0)));
  widgets::KeepFormOnScreen(ioDialog);
}

void LoadPlace(QWidget& ioWindow, const QString& iSection, bool iSize) {
  const client::TIniStore store = model::DataStore();
  const std::string s = iSection.toStdString();
  // "Left" marks a saved place; without it the window keeps its current position and size.
  if (!store.ValueExists(s, "Left")) return;
  if (iSize) {
    const int w = store.ReadInteger(s, "Width", ioWindow.width()),
              h = store.ReadInteger(s, "Height", ioWindow.height());
    // A saved size counts only if both sides exceed 50, and each is capped at 4000: 5000 by 600
    // becomes 4000 by 600. Resizing comes before moving so that KeepFormOnScreen works with the
    // final size.
    if (w > 50 && h > 50) ioWindow.resize(std::min(w, 4000), std::min(h, 4000));
  }
  ioWindow.move(store.ReadInteger(s, "Left", ioWindow.x()), store.ReadInteger(s, "Top", ioWindow.y()));
  widgets::KeepFormOnScreen(ioWindow);
}

void SavePlace(const QWidget& iWindow, const QString& iSection) {
  client::TIniStore store = model::DataStore();
  const std::string s = iSection.toStdString();
  store.WriteInteger(s, "Left", iWindow.x());
  store.WriteInteger(s, "Top", iWindow.y());
  store.WriteInteger(s, "Width", iWindow.width());
  store.WriteInteger(s, "Height", iWindow.height());
  model::SaveDataStore(store);
}

int ReadSetting(const QString& iSection, const QString& iKey, int iDefault) {
  return model::DataStore().ReadInteger(iSection.toStdString(), iKey.toStdString(), iDefault);
}

void WriteSetting(const QString& iSection, const QString& iKey, int iValue) {
  client::TIniStore store = model::DataStore();
  store.WriteInteger(iSection.toStdString(), iKey.toStdString(), iValue);
  model::SaveDataStore(store);
}

void LoadColumns(QHeaderView& ioHeader, const QString& iSection, int iFirstHideable) {
  const client::TIniStore store = model::DataStore();
  const std::string section = iSection.toStdString();
  if (!store.ValueExists(section, "Columns")) return;
  const QStringList shown = QString::fromStdString(store.ReadString(section, "Columns", "")).split(',');
  // Columns before iFirstHideable keep their visibility whatever was saved. With "0,1,3" stored,
  // four columns and iFirstHideable 1, only column 2 is hidden.
  for (int c = iFirstHideable; c < ioHeader.count(); ++c)
    ioHeader.setSectionHidden(c, !shown.contains(QString::number(c)));
  for (int c = 0; c < ioHeader.count(); ++c) {
    const int width = store.ReadInteger(section, "Width" + std::to_string(c), -1);
    // A hidden section reports size 0 when saved, so the lower bound skips it here and its default
    // width survives.
    if (width > 0 && width < 2000) ioHeader.resizeSection(c, width);
  }
}

void SaveColumns(const QHeaderView& iHeader, const QString& iSection) {
  client::TIniStore store = model::DataStore();
  const std::string section = iSection.toStdString();
  QStringList shown;
  for (int c = 0; c < iHeader.count(); ++c) {
    // These are logical column numbers, so a changed visual order is not recorded.
    if (!iHeader.isSectionHidden(c)) shown << QString::number(c);
    store.WriteInteger(section, "Width" + std::to_string(c), iHeader.sectionSize(c));
  }
  store.WriteString(section, "Columns", shown.join(',').toStdString());
  model::SaveDataStore(store);
}

}  // namespace zelq::filters
