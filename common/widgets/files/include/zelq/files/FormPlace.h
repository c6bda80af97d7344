#pragma once
// Where a window and the columns of its trees were left, kept in the program's settings store:
// Top, Left (the frame's corner), Height, Width (the client area) and Maximized in the window's
// section, and a tree's column widths under the names its columns go by. A restored window is
// moved to lie on a screen. User-interface thread only.
#include <QString>
#include <QStringList>
#include <functional>

#include "zelq/client/IniStore.h"

class QTreeView;
class QWidget;

namespace zelq::files {

// The section of a window: the studio's "Form\<name>\Form" (iSubKeys), the presenter's "<name>".
QString PlaceSection(const QString& iForm, bool iSubKeys);
// The section of one of the window's trees: "Form\<name>\<tree>" (the studio's only).
QString TreeSection(const QString& iForm, const QString& iTree);

void LoadFormPlace(QWidget& ioWindow, const client::TIniStore& iStore, const QString& iSection);
void SaveFormPlace(const QWidget& iWindow, client::TIniStore& ioStore, const QString& iSection);
// Restores (iSave false) or stores a window by its objectName in the section of iSubKeys, in the
// store the two functions read and write: the program's placement of its sizeable dialogs.
std::function<void(QWidget&, bool)> StorePlacement(std::function<client::TIniStore()> iLoad,
                                                   std::function<void(const client::TIniStore&)> iSave, bool iSubKeys);
// iColumns: the names of the tree's columns, in model order.
void LoadTreeLayout(QTreeView& ioTree, const QStringList& iColumns, const client::TIniStore& iStore,
                    const QString& iSection);
void SaveTreeLayout(const QTreeView& iTree, const QStringList& iColumns, client::TIniStore& ioStore,
                    const QString& iSection);

}  // namespace zelq::files
