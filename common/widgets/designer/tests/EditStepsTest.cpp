// Every edit of the two designers, and every edit function of the frame they go through, is one
// undo step that marks the worksheet modified and tells its views once; undoing it gives back
// the worksheet's text as it was. One table of edits, run on a fresh worksheet of each program.
#include <QtTest>

#include <functional>

#include "DesignDesk.h"
#include "TestKinds.h"
#include "zelq/designer/DesignSelection.h"
#include "zelq/model/Frame.h"

using namespace zelq;

namespace {

// A grid of three columns and two rows holding LabelA at (0, 0) and LabelB at (2, 1).
QString SheetText(bool iPresenter) {
  // Both programs share one layout; only the property that holds a label's words differs, and the
  // edit cases pick "Text" or "Caption" by the same flag when they set it.
  const QString text = iPresenter ? "Text" : "Caption";
  // The fragment ends without a line break, so the text below can put a line break between items
  // and ">" straight after the last one to close the collection.
  const QString one = "      item\n        Value = 1.000000000000000000\n      end";
  // LabelA's item names no column or row and so stands at 0, 0, while LabelB's gives 2 and 1. That
  // leaves (1, 0), (2, 0), (0, 1) and (1, 1) free, and the size, move and drop cases aim at free
  // cells, so a change to this layout has to be followed there.
  return "object Frame_00000000000000000000000000000042: TIntFrame\n"
         "  object GridWorksheet: TIntGrid\n"
         "    Align = alClient\n"
         "    ColumnCollection = <\n" +
         one + "\n" + one + "\n" + one +
         ">\n"
         "    RowCollection = <\n" +
         one + "\n" + one +
         ">\n"
         "    ControlCollection = <\n"
         "      item\n        Control = LabelA\n      end\n"
         "      item\n        Column = 2\n        Control = LabelB\n        Row = 1\n      end>\n"
         "    object LabelA: TIntLabel\n      Align = alClient\n      " +
         text +
         " = 'A'\n    end\n"
         "    object LabelB: TIntLabel\n      Align = alClient\n      " +
         text +
         " = 'B'\n    end\n"
         "  end\n"
         "end\n";
}

// One worksheet of a program shown in design mode, its selection attached.
struct TEditDesk {
  // Declared ahead of the selection, which gets its address: members are destroyed in reverse
  // order, so the host outlives the selection and the tabs.
  model::TRecordingDesignHost Host;
  // A clipboard of this desk alone, reached through lambdas that capture this, so a desk must stay
  // where it was built. It starts empty, which the empty paste case relies on.
  QString Clipboard;
  std::unique_ptr<widgets::TWorksheetTabs> Tabs;
  std::unique_ptr<designer::TDesignSelection> Selection;
  bool Presenter;

  explicit TEditDesk(bool iPresenter) : Presenter(iPresenter) {
    std::unique_ptr<model::TFrame> f = iPresenter ? testkinds::Presenter().NewFrame() : testkinds::Studio().NewFrame();
    QString error;
    // qFatal ends the run here, whereas a QVERIFY would merely return from the constructor and
    // leave the caller with a half-built desk.
    if (!f->FromText(SheetText(iPresenter), &error)) qFatal("%s", qPrintable(error));
    Tabs = std::make_unique<widgets::TWorksheetTabs>(
        nullptr, iPresenter ? testkinds::Presenter().Gui() : testkinds::Studio().Gui());
    // The tabs own the frame from here on and f is empty, so later access goes through Frame().
    Tabs->AddFrame(std::move(f));
    Tabs->SetDesignMode(true);
    designer::TDesignProgram program;
    program.Presenter = iPresenter;
    program.Host = &Host;
    program.ReadClipboard = [this] { return Clipboard; };
    program.WriteClipboard = [this](const QString& t) { Clipboard = t; };
    Selection = std::make_unique<designer::TDesignSelection>(program);
    if (!designer::test::ShowDesk(*Selection, *Tabs, QSize(600, 400))) qFatal("the desk shows no window");
    Mouse().Settle();
  }
  model::TFrame& Frame() { return *Tabs->FocusedFrame(); }
  designer::test::TDeskMouse Mouse() { return designer::test::TDeskMouse(*Selection); }
  // The name must exist, since the result is dereferenced unchecked; after a rename or a delete
  // the old name can no longer be asked for.
  model::TComponent& C(const QString& iName) { return *Frame().FindComponent(iName); }
  void Select(const QString& iName) { Mouse().Click(iName); }
  QPoint Cell(int iColumn, int iRow) { return Mouse().Cell("GridWorksheet", iColumn, iRow); }
  // The handles belong to the selection, so a case selects its component in Prepare before it
  // drags one.
  void DragHandle(designer::TPosition iHandle, int iColumn, int iRow) {
    Mouse().DragHandle(iHandle, {Cell(iColumn, iRow)});
  }
  // What iName means depends on the kind: the palette cases pass "Label", the dragged component
  // its own name, "LabelA". The result tells whether the drop was taken, and the cases check it
  // both ways.
  bool Drop(designer::TDragKind iKind, const QString& iName, int iColumn, int iRow) {
    designer::TDragData d;
    d.Kind = iKind;
    d.Name = iName;
    d.Frame = Frame().Name();
    return Mouse().Drop(d, Cell(iColumn, iRow));
  }
};

// Prepare may be empty and is then skipped; Edit is called unconditionally, so each case must
// supply one.
struct TEditCase {
  const char* Name;
  // What is done before the worksheet is looked at (selecting, copying): no edit.
  std::function<void(TEditDesk&)> Prepare;
  // The edit itself.
  std::function<void(TEditDesk&)> Edit;
};

std::vector<TEditCase> EditCases() {
  using designer::poMove;
  using designer::poRight;
  // Builds a Prepare step that clicks the named component. It keeps the pointer and not the text,
  // which is fine for string literals as they last for the whole run.
  auto select = [](const char* iName) { return [iName](TEditDesk& d) { d.Select(iName); }; };
  return {
      // The designers' commands, as the menus, the keys, the handles and the drops give them.
      {"Cut", select("LabelA"), [](TEditDesk& d) { d.Selection->EditCut(); }},
      {"Paste",
       [](TEditDesk& d) {
         // Copying and then selecting the grid belong to the preparation, so the paste alone is
         // measured.
         d.Select("LabelA");
         d.Selection->EditCopy();
         d.Select("GridWorksheet");
       },
       [](TEditDesk& d) { d.Selection->EditPaste(); }},
      {"Duplicate", select("LabelA"), [](TEditDesk& d) { d.Selection->EditDuplicate(); }},
      {"Clear", select("LabelA"), [](TEditDesk& d) { d.Selection->EditClear(); }},
      {"the Delete key", select("LabelA"), [](TEditDesk& d) { QVERIFY(d.Selection->DeleteKey(nullptr)); }},
      {"size by the right handle", select("LabelA"), [](TEditDesk& d) { d.DragHandle(poRight, 1, 0); }},
      {"move by the move handle", select("LabelA"), [](TEditDesk& d) { d.DragHandle(poMove, 1, 1); }},
      {"a drop from the palette", {}, [](TEditDesk& d) { QVERIFY(d.Drop(designer::dgPalette, "Label", 0, 1)); }},
      {"a component dragged to a free cell",
       {},
       [](TEditDesk& d) { QVERIFY(d.Drop(designer::dgComponent, "LabelA", 1, 1)); }},
      // The frame's edit functions, which the inspector and the editors call.
      {"a property set",
       {},
       [](TEditDesk& d) { QVERIFY(d.Frame().SetProperty(d.C("LabelA"), d.Presenter ? "Text" : "Caption", "new")); }},
      {"a rename", {}, [](TEditDesk& d) { QVERIFY(d.Frame().RenameComponent(d.C("LabelA"), "LabelFirst")); }},
      {"brought to the front of its siblings",
       {},
       [](TEditDesk& d) { QVERIFY(d.Frame().MoveComponent(d.C("LabelB"), 0)); }},
      {"a component created",
       {},
       [](TEditDesk& d) { QVERIFY(d.Frame().CreateComponent("TIntLabel", d.C("GridWorksheet"))); }},
      {"a component deleted", {}, [](TEditDesk& d) { QVERIFY(d.Frame().DeleteComponent(&d.C("LabelB"))); }},
      {"a text inserted",
       {},
       [](TEditDesk& d) {
         std::vector<model::TComponent*> read;
         QVERIFY(
             d.Frame().InsertText("object LabelC: TIntLabel\n  Align = alClient\nend\n", d.C("GridWorksheet"), read));
         // The vector starts empty, so a size of 1 means that the text's single object, LabelC,
         // was reported back.
         QCOMPARE(read.size(), std::size_t(1));
       }},
      {"edits joined in one",
       {},
       [](TEditDesk& d) {
         // The edit object lives to the end of the lambda, so the rename and the delete both fall
         // within it and must count as one step and one notice. It is gone before RunEach settles
         // and checks.
         model::TFrameEdit edit(d.Frame());
         QVERIFY(d.Frame().RenameComponent(d.C("LabelA"), "LabelFirst"));
         QVERIFY(d.Frame().DeleteComponent(&d.C("LabelB")));
       }},
  };
}

// Edits that change nothing: no undo step, no mark, no notice.
std::vector<TEditCase> NoEditCases() {
  // Several cases rest on the starting sheet: (2, 1) is LabelB's cell, "A" is already LabelA's
  // text, and LabelA is already at index 0. The rename to "labelb" expects names to clash
  // regardless of case.
  return {
      {"Clear with nothing selected", {}, [](TEditDesk& d) { d.Selection->EditClear(); }},
      {"Paste of an empty clipboard", [](TEditDesk& d) { d.Select("GridWorksheet"); },
       [](TEditDesk& d) { d.Selection->EditPaste(); }},
      {"a drop on a taken cell", {}, [](TEditDesk& d) { QVERIFY(!d.Drop(designer::dgPalette, "Label", 2, 1)); }},
      {"a property set to its value",
       {},
       [](TEditDesk& d) { QVERIFY(!d.Frame().SetProperty(d.C("LabelA"), d.Presenter ? "Text" : "Caption", "A")); }},
      {"a rename to a name in use",
       {},
       [](TEditDesk& d) { QVERIFY(!d.Frame().RenameComponent(d.C("LabelA"), "labelb")); }},
      {"a move to where it is", {}, [](TEditDesk& d) { QVERIFY(!d.Frame().MoveComponent(d.C("LabelA"), 0)); }},
      {"a class that is not there",
       {},
       [](TEditDesk& d) { QVERIFY(!d.Frame().CreateComponent("TIntNoSuchKind", d.C("GridWorksheet"))); }},
      {"the frame deleted", {}, [](TEditDesk& d) { QVERIFY(!d.Frame().DeleteComponent(&d.Frame())); }},
  };
}

// Runs each case on a fresh worksheet of each program: prepared, then edited, then handed to
// iCheck with the worksheet's text before the edit and how often the views were told.
void RunEach(const std::vector<TEditCase>& iCases,
             const std::function<void(const QString&, TEditDesk&, const QString&, int)>& iCheck) {
  for (const bool presenter : {false, true})
    for (const TEditCase& c : iCases) {
      // A new desk for each case keeps the counts absolute: the checks can ask for exactly one
      // undo step, or none, without subtracting what an earlier case left.
      TEditDesk desk(presenter);
      model::TFrame& f = desk.Frame();
      if (c.Prepare) c.Prepare(desk);
      // Work put off by the preparation is finished before the text is taken and the counting
      // starts; otherwise it would be charged to the edit.
      desk.Mouse().Settle();
      const QString before = f.ToText();
      int edited = 0;
      // Connected after the preparation, so only notices from the edit are counted.
      QObject::connect(&f, &model::TFrame::Edited, &f, [&edited] { ++edited; });
      c.Edit(desk);
      // Settling again lets a notice that comes on a later loop turn be counted too, so a second,
      // late one would show up.
      desk.Mouse().Settle();
      // The count is passed by value, so notices raised by an Undo inside the check do not alter
      // it. A failed QVERIFY in a case or check returns from that lambda alone, and the loop goes
      // on to the next case.
      iCheck(QString(presenter ? "presenter: " : "studio: ") + c.Name, desk, before, edited);
    }
}

}  // namespace

class EditStepsTest : public QObject {
  Q_OBJECT
private slots:
  void everyEditIsOneUndoStepThatMarksTheWorksheet() {
    RunEach(EditCases(), [](const QString& what, TEditDesk& desk, const QString& before, int edited) {
      model::TFrame& f = desk.Frame();
      // Comes first because an edit that did nothing would make the comparison after the undo pass
      // without proving anything.
      QVERIFY2(f.ToText() != before, qPrintable(what + ": nothing changed"));
      QVERIFY2(f.UndoCount() == 1, qPrintable(what + ": " + QString::number(f.UndoCount()) + " undo steps"));
      QVERIFY2(f.Modified(), qPrintable(what + ": not marked modified"));
      QVERIFY2(edited == 1, qPrintable(what + ": told the views " + QString::number(edited) + " times"));
      QVERIFY2(f.Undo(), qPrintable(what + ": no undo"));
      QVERIFY2(f.ToText() == before, qPrintable(what + ": the undo gave another text"));
      // The undo must use up the step it takes back: the count goes from 1 to 0.
      QVERIFY2(f.UndoCount() == 0, qPrintable(what + ": undo steps left"));
    });
  }

  void anEditThatChangesNothingLeavesNoTrace() {
    RunEach(NoEditCases(), [](const QString& what, TEditDesk& desk, const QString& before, int edited) {
      model::TFrame& f = desk.Frame();
      QVERIFY2(f.ToText() == before, qPrintable(what + ": the worksheet changed"));
      // Equal text is not enough, as a refused edit could still record an empty step, set the mark
      // or tell the views.
      QVERIFY2(f.UndoCount() == 0 && !f.Modified() && edited == 0, qPrintable(what + ": left a trace"));
    });
  }
};

// Supplies main with the application object that the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(EditStepsTest)
#include "EditStepsTest.moc"
