#include "zelq/filters/FormPlace.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "zelq/model/FilterHost.h"
#include "zelq/widgets/SmallDialogs.h"

namespace zelq::filters {

namespace {

// The widget that shows iControl: itself, or the face on a worksheet named after a component.
QWidget* WidgetOf(QObject* iControl) {
  if (auto* w = qobject_cast<QWidget*>(iControl)) return w;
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
  ioDialog.move(control->mapToGlobal(QPoint(0, 0)));
  widgets::KeepFormOnScreen(ioDialog);
}

void LoadPlace(QWidget& ioWindow, const QString& iSection, bool iSize) {
  const client::TIniStore store = model::FilterStore();
  const std::string s = iSection.toStdString();
  if (!store.ValueExists(s, "Left")) return;
  if (iSize) {
    const int w = store.ReadInteger(s, "Width", ioWindow.width()),
              h = store.ReadInteger(s, "Height", ioWindow.height());
    if (w > 50 && h > 50) ioWindow.resize(std::min(w, 4000), std::min(h, 4000));
  }
  ioWindow.move(store.ReadInteger(s, "Left", ioWindow.x()), store.ReadInteger(s, "Top", ioWindow.y()));
  widgets::KeepFormOnScreen(ioWindow);
}

void SavePlace(const QWidget& iWindow, const QString& iSection) {
  client::TIniStore store = model::FilterStore();
  const std::string s = iSection.toStdString();
  store.WriteInteger(s, "Left", iWindow.x());
  store.WriteInteger(s, "Top", iWindow.y());
  store.WriteInteger(s, "Width", iWindow.width());
  store.WriteInteger(s, "Height", iWindow.height());
  model::SaveFilterStore(store);
}

int ReadSetting(const QString& iSection, const QString& iKey, int iDefault) {
  return model::FilterStore().ReadInteger(iSection.toStdString(), iKey.toStdString(), iDefault);
}

void WriteSetting(const QString& iSection, const QString& iKey, int iValue) {
  client::TIniStore store = model::FilterStore();
  store.WriteInteger(iSection.toStdString(), iKey.toStdString(), iValue);
  model::SaveFilterStore(store);
}

}  // namespace zelq::filters
