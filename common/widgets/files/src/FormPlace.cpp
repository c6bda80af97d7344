/*
 * Stores and restores window placement and tree column widths in an ini store. The section
 * functions decide where the values go, and loading and saving must be given the same section. The
 * functions only change the store object passed in; StorePlacement adds the loading and saving of
 * the store around them.
 */
#include "zelq/files/FormPlace.h"

#include <QHeaderView>
#include <QTreeView>

#include "zelq/widgets/SmallDialogs.h"

namespace zelq::files {

namespace {
std::string S(const QString& s) { return s.toStdString(); }
}  // namespace

// For form "X" the section is "Form\X\Form" with sub keys and plain "X" without.
QString PlaceSection(const QString& iForm, bool iSubKeys) { return iSubKeys ? "Form\\" + iForm + "\\Form" : iForm; }

QString TreeSection(const QString& iForm, const QString& iTree) { return "Form\\" + iForm + "\\" + iTree; }

void LoadFormPlace(QWidget& ioWindow, const client::TIniStore& iStore, const QString& iSection) {
  const std::string section = S(iSection);
  if (!iStore.SectionExists(section)) return;  // the designed place
  // A maximized window keeps its present normal size and position, as the stored ones are not read
  // in this case.
  if (iStore.ReadBool(section, "Maximized", ioWindow.isMaximized())) {
    ioWindow.setWindowState(ioWindow.windowState() | Qt::WindowMaximized);
    return;
  }
  ioWindow.setWindowState(ioWindow.windowState() & ~Qt::WindowMaximized);
  const int top = iStore.ReadInteger(section, "Top", ioWindow.y());
  const int left = iStore.ReadInteger(section, "Left", ioWindow.x());
  // A stored size below the window's least size, or a huge one, cannot hide its controls.
  const int height = std::clamp(iStore.ReadInteger(section, "Height", ioWindow.height()), 50, 10000);
  const int width = std::clamp(iStore.ReadInteger(section, "Width", ioWindow.width()), 50, 10000);
  ioWindow.move(left, top);
  ioWindow.resize(width, height);
  // Comes last because it needs the final size and position; the stored place may lie on a screen
  // that is no longer there.
  widgets::KeepFormOnScreen(ioWindow);
}

void SaveFormPlace(const QWidget& iWindow, client::TIniStore& ioStore, const QString& iSection) {
  const std::string section = S(iSection);
  // When maximized, the size to return to is stored and not the size of the full screen.
  const QRect normal = iWindow.isMaximized() ? iWindow.normalGeometry() : iWindow.geometry();
  // pos() includes the window frame and geometry() does not, while move() expects the frame's
  // corner. With pos (100, 100) and geometry at (108, 131) the shift is (-8, -31), so 100 and 100
  // are stored and the window does not creep at each reopening.
  const QPoint frameShift = iWindow.pos() - iWindow.geometry().topLeft();
  ioStore.WriteInteger(section, "Top", normal.y() + frameShift.y());
  ioStore.WriteInteger(section, "Left", normal.x() + frameShift.x());
  ioStore.WriteInteger(section, "Height", normal.height());
  ioStore.WriteInteger(section, "Width", normal.width());
  ioStore.WriteBool(section, "Maximized", iWindow.isMaximized());
}

// Returns one function for both directions: true saves, false loads. The section follows the
// form's object name at the time of the call, so the name must be set before.
std::function<void(QWidget&, bool)> StorePlacement(std::function<client::TIniStore()> iLoad,
                                                   std::function<void(const client::TIniStore&)> iSave, bool iSubKeys) {
  return [load = std::move(iLoad), save = std::move(iSave), iSubKeys](QWidget& ioForm, bool iSave) {
    const QString section = PlaceSection(ioForm.objectName(), iSubKeys);
    if (!iSave) {
      LoadFormPlace(ioForm, load(), section);
      return;
    }
    client::TIniStore store = load();
    SaveFormPlace(ioForm, store, section);
    save(store);
  };
}

void LoadTreeLayout(QTreeView& ioTree, const QStringList& iColumns, const client::TIniStore& iStore,
                    const QString& iSection) {
  const std::string section = S(iSection);
  for (int c = 0; c < iColumns.size(); ++c) {
    const int width = iStore.ReadInteger(section, S(iColumns[c]), -1);
    // Missing, zero and negative widths leave the column as it is, so a column cannot vanish
    // through the store.
    if (width > 0) ioTree.setColumnWidth(c, std::min(width, 5000));
  }
}

void SaveTreeLayout(const QTreeView& iTree, const QStringList& iColumns, client::TIniStore& ioStore,
                    const QString& iSection) {
  const std::string section = S(iSection);
  // The last column stretches to the tree's edge: its width says nothing.
  const int last = iTree.header()->stretchLastSection() ? int(iColumns.size()) - 1 : int(iColumns.size());
  // Widths are stored by column name, so iColumns must follow the model's column order. A single
  // stretched column writes nothing.
  for (int c = 0; c < last; ++c) ioStore.WriteInteger(section, S(iColumns[c]), iTree.columnWidth(c));
}

}  // namespace zelq::files
