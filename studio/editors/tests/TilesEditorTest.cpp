// The tile board's editor: opened by a double click in design mode, its Properties controls, the
// Tiles page's New (from the open dialog), Delete, Multi Color, cells and drops, the Groups
// page's New, Delete and moves with the tiles' groups following, each one edit, and pictures of
// its pages.
#include <QCheckBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "ScriptedEditorWorld.h"
#include "Tiles/Tiles.h"
#include "zelq/designer/DragData.h"
#include "zelq/studio/TilesEditor.h"

using namespace zelq;
using namespace zelq::studio;
using testing::Trigger;

namespace {

// Each test builds its own world, so tiles, undo steps and recorded dialogs do not carry over from
// one test to the next.
struct TWorld : testing::TScriptedEditorWorld {
  TIntTiles* Tiles = nullptr;
  // An entry is "Studio\Reports\Sales:None" when that file is focused and None is offered, and an
  // empty string when the dialog starts at the root without None.
  QStringList Dialogs;  // focused file and None of every open dialog asked
  // Holds three answers: a path picks that file, an empty string means None, and no value at all
  // means Cancel. AskFile reads it when the dialog is asked, so a test sets it before the command.
  std::optional<QString> Chosen = QString("Studio\\Reports\\Sales");

  TWorld() : TScriptedEditorWorld("East", {}) {
    Tiles = qobject_cast<TIntTiles*>(Frame->CreateComponent("TIntTiles", *Frame));
    Tiles->Init(Host);
  }
  // Goes through the component's own double click and then finds the editor by class name and
  // component, so it returns null when the double click is refused. The scripted AskFile stands in
  // for the file dialog; it keeps a pointer to this world, which must therefore outlive any use of
  // the editor's dialog.
  TEditorTilesForm* Open() {
    if (!Tiles->DoubleClick(Host)) return nullptr;
    auto* e = qobject_cast<TEditorTilesForm*>(TEditorForm::FindEditor("EditorTilesForm", Tiles));
    if (e)
      e->AskFile = [this](const QString& iFocused, bool iNone) {
        Dialogs << iFocused + (iNone ? ":None" : "");
        return Chosen;
      };
    return e;
  }
  // Reads the colours from the tiles in tile order, not from the grid, and turns each stored
  // number into its name: 2424994 reads as "Crimson".
  QStringList Colors() const {
    QStringList l;
    for (TIntTilesItem* t : Tiles->Items()) l << QString::fromStdString(client::TileColorName(t->Value("Color").toLongLong()));
    return l;
  }
};

// Builds a path such as <temp folder>/EditorTilesFormTiles.png unless ZELQ_SCREENSHOTS names
// another folder. The folder is made first, because saving a picture does not create it.
QString Shot(const QString& iName) {
  const QString dir = qEnvironmentVariable("ZELQ_SCREENSHOTS", QDir::tempPath());
  QDir().mkpath(dir);
  return dir + "/" + iName + ".png";
}

}  // namespace

class TilesEditorTest : public QObject {
  Q_OBJECT
private slots:
  // A fixed locale keeps number texts the same whatever the machine is set to.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

  void propertiesPage() {
    TWorld w;
    w.Host.Design = false;
    QVERIFY(!w.Open());
    w.Host.Design = true;
    TEditorTilesForm* e = w.Open();
    QVERIFY(e);
    // Read before anything is changed, these are the values the editor takes from a new component.
    QCOMPARE(e->EditRows->value(), 10);
    QCOMPARE(e->EditHeight->value(), 100);
    QCOMPARE(e->EditWidth->minimum(), 10);
    QCOMPARE(e->EditRows->minimum(), 2);
    QCOMPARE(e->EditHeight->singleStep(), 10);
    // Each value has to differ from what its spin box already shows: setting an equal value emits
    // no change signal, so no undo step would be added and the count below would fail.
    const struct {
      QSpinBox* Spin;
      int Value;
      const char* Property;
    } spins[] = {{e->EditTop, 12, "OptionsView.IndentVert"},   {e->EditLeft, 14, "OptionsView.IndentHorz"},
                 {e->EditHeight, 130, "OptionsView.ItemHeight"}, {e->EditWidth, 150, "OptionsView.ItemWidth"},
                 {e->EditIndent, 6, "OptionsView.ItemIndent"},   {e->EditRows, 3, "OptionsView.GroupMaxRowCount"}};
    for (const auto& s : spins) {
      // Taken again for each spin box, so every one is held to exactly one undo step of its own.
      const int steps = w.Frame->UndoCount();
      s.Spin->setValue(s.Value);
      QCOMPARE(w.Tiles->Value(s.Property).toLongLong(), qlonglong(s.Value));
      QCOMPARE(w.Frame->UndoCount(), steps + 1);
    }
    e->EditNewForm->setChecked(true);
    e->EditBorder->setChecked(true);
    QVERIFY(w.Tiles->Value("NewForm").toBool());
    QCOMPARE(w.Tiles->Value("BorderStyle").toString(), QString("bsSingle"));
    e->PageControl->setCurrentWidget(e->TabProperties);
    e->show();
    QVERIFY(e->grab().save(Shot("EditorTilesFormProperties")));
    e->close();
  }

  void tilesPage() {
    TWorld w;
    TEditorTilesForm* e = w.Open();
    QVERIFY(e);
    // New: the open dialog from the root without None; the tile goes into the first group.
    Trigger(*e, "MenuItemsNew");
    // One entry, and an empty one: the dialog was asked once, with no focused file and no None.
    QCOMPARE(w.Dialogs, QStringList{""});
    QCOMPARE(w.Tiles->Items().size(), std::size_t(1));
    TIntTilesItem* first = w.Tiles->Items()[0];
    // The caption is the last part of the path, so "Studio\Reports\Sales" gives "Sales".
    QCOMPARE(first->Value("Text1.Value").toString(), QString("Sales"));
    QCOMPARE(first->Value("FileName").toString(), QString("Studio\\Reports\\Sales"));
    QCOMPARE(first->GroupIndex(), 0);
    QCOMPARE(e->GridItemsView->FocusedRow(), 0);
    // No value plays Cancel: the command runs, but the tile count stays at one.
    w.Chosen.reset();
    Trigger(*e, "MenuItemsNew");
    QCOMPARE(w.Tiles->Items().size(), std::size_t(1));
    // A file dropped from the files pane; a folder is refused.
    designer::TDragData file{designer::dgFile, "Costs", "File", {}, {}, {}, "Studio\\Reports\\Costs", {}};
    std::unique_ptr<QMimeData> mime(file.ToMime());
    QVERIFY(e->GridItemsView->TakeDrop(*mime, true));
    designer::TDragData folder{designer::dgFile, "Reports", "Directory", {}, {}, {}, "Studio\\Reports", {}};
    std::unique_ptr<QMimeData> folderMime(folder.ToMime());
    QVERIFY(!e->GridItemsView->TakeDrop(*folderMime, false));
    QCOMPARE(w.Tiles->Items().size(), std::size_t(2));
    QCOMPARE(w.Tiles->Items()[1]->Value("Text1.Value").toString(), QString("Costs"));
    // The cells: text, size by description (unknown: Regular), colour by name, picture.
    TEditorGrid& g = *e->GridItemsView;
    // Columns are found by name, so the checks hold if the grid's columns change places.
    const auto col = [&](const char* n) { return g.ColumnOf(n); };
    QVERIFY(g.Commit(1, col("GridItemsViewText2"), "Margin"));
    QVERIFY(g.Commit(1, col("GridItemsViewSize"), "Extra Large"));
    QCOMPARE(w.Tiles->Items()[1]->Size(), client::tsExtraLarge);
    // The commit succeeds even for an unknown size, and it replaces the Extra Large set just
    // before instead of keeping it.
    QVERIFY(g.Commit(1, col("GridItemsViewSize"), "Huge"));
    QCOMPARE(w.Tiles->Items()[1]->Value("Size").toString(), QString("tcisRegular"));
    QVERIFY(g.Commit(1, col("GridItemsViewColor"), "Crimson"));
    QCOMPARE(w.Tiles->Items()[1]->Value("Color").toLongLong(), 2424994);
    QVERIFY(g.Commit(1, col("GridItemsViewImage"), "Home"));
    QCOMPARE(w.Tiles->Items()[1]->Value("Glyph.ImageIndex").toLongLong(), 31);
    // None is stored as index -1, which takes back the 31 written for Home.
    QVERIFY(g.Commit(1, col("GridItemsViewImage"), "None"));
    QCOMPARE(w.Tiles->Items()[1]->Value("Glyph.ImageIndex").toLongLong(), -1);
    QCOMPARE(w.Tiles->Items()[1]->Value("Text2.Value").toString(), QString("Margin"));
    // The File button: focused on the tile's file, with None, which empties it.
    w.Chosen = QString();
    e->FileButton(0);
    QCOMPARE(w.Dialogs.last(), QString("Studio\\Reports\\Sales:None"));
    QCOMPARE(first->Value("FileName").toString(), QString());
    // Multi Color: the alphabetical list, again from the 21st tile.
    for (int i = 0; i < 20; ++i) w.Tiles->AddItem("T", "Studio\\T");
    // Clearing the flag lets the next check prove that Multi Color itself modified the worksheet.
    w.Frame->SetModified(false);
    Trigger(*e, "MenuItemsMultiColor");
    QVERIFY(w.Frame->Modified());
    const QStringList colors = w.Colors();
    QCOMPARE(colors.mid(0, 3), (QStringList{"Amber", "Brown", "Cobalt"}));
    QCOMPARE(colors.value(19), QString("Yellow"));
    QCOMPARE(colors.value(20), QString("Amber"));
    QCOMPARE(colors.value(21), QString("Brown"));
    // One step: an undo takes every colour back.
    e->close();
    QVERIFY(w.Frame->Undo());
    // The undo replaces the worksheet's components, so the old pointers must not be used again.
    // The tiles are found by name here, and the editor, the first tile and the grid are fetched
    // anew below.
    w.Tiles = qobject_cast<TIntTiles*>(w.Frame->FindComponent("Tiles"));
    // Of the 22 tiles, 21 are back to Cyan and the one at index 1 to the Crimson set by its cell.
    // The added tiles stay, since only the last step was undone.
    QCOMPARE(w.Colors().count("Cyan"), qsizetype(21));
    QCOMPARE(w.Colors().value(1), QString("Crimson"));
    e = w.Open();
    QVERIFY(e);
    first = w.Tiles->Items()[0];
    TEditorGrid& g2 = *e->GridItemsView;
    // Delete and the moves.
    g2.FocusRow(1);
    Trigger(*e, "MenuItemsFirst");
    QCOMPARE(w.Tiles->Items()[0]->Value("Text1.Value").toString(), QString("Costs"));
    g2.FocusRow(0);
    Trigger(*e, "MenuItemsDelete");
    QCOMPARE(w.Tiles->Items().size(), std::size_t(21));
    QCOMPARE(w.Tiles->Items()[0], first);
    e->show();
    QVERIFY(e->grab().save(Shot("EditorTilesFormTiles")));
    e->close();
  }

  // Groups: New asks the caption; moving and deleting groups takes the tiles' groups along.
  void groupsPage() {
    TWorld w;
    TEditorTilesForm* e = w.Open();
    QVERIFY(e);
    TIntTilesItem* a = w.Tiles->AddItem("A", "Studio\\A");
    TIntTilesItem* b = w.Tiles->AddItem("B", "Studio\\B");
    e->PageControl->setCurrentWidget(e->TabGroups);
    Trigger(*e, "MenuGroupsNew");
    QCOMPARE(w.Asked, QStringList{"Caption:New"});
    QCOMPARE(w.Tiles->Value("Groups").toList().size(), qsizetype(2));
    // With A in group 0 and B in group 1, the moves below have a different effect on each tile.
    w.Frame->SetProperty(*b, "GroupIndex", 1);
    QVERIFY(e->GridGroupsView->Commit(1, 0, "West"));
    e->GridGroupsView->FocusRow(1);
    Trigger(*e, "MenuGroupsFirst");
    QCOMPARE(w.Tiles->Value("Groups").toList()[0].toMap().value("Caption.Text").toString(), QString("West"));
    // Moving group 1 to the front renumbers both tiles, A from 0 to 1 and B from 1 to 0, so each
    // stays with the group it was in.
    QCOMPARE(a->GroupIndex(), 1);
    QCOMPARE(b->GroupIndex(), 0);
    e->GridGroupsView->FocusRow(0);
    Trigger(*e, "MenuGroupsDelete");
    QCOMPARE(w.Tiles->Value("Groups").toList().size(), qsizetype(1));
    // Deleting group 0 shifts the group behind it down, so A goes from 1 to 0.
    QCOMPARE(a->GroupIndex(), 0);
    QCOMPARE(b->GroupIndex(), -1);  // kept, in no group
    // With the answer cleared, New adds nothing and the one group remains.
    w.Answer.clear();
    Trigger(*e, "MenuGroupsNew");
    QCOMPARE(w.Tiles->Value("Groups").toList().size(), qsizetype(1));
    e->show();
    QVERIFY(e->grab().save(Shot("EditorTilesFormGroups")));
    e->close();
  }
};

// This macro defines a main of its own, so the suite is a separate program and not one of those
// summed in TestMain.cpp.
QTEST_MAIN(TilesEditorTest)
#include "TilesEditorTest.moc"
