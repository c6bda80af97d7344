#include "FlowChart/FlowChartEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "zelq/model/DataHost.h"
#include "zelq/model/Frame.h"
#include "zelq/model/Language.h"
#include "zelq/properties/ValueDialogs.h"
#include "zelq/widgets/Pictures.h"
#include "zelq/widgets/WorksheetTabs.h"

namespace zelq::studio {

using namespace zelq::model;
using client::TMainColor;

namespace {

QString Str(const std::string& iText) { return QString::fromStdString(iText); }

// The editor's menu colours, Green before Teal.
const std::vector<TMainColor> kMenuColors{client::mcDefault, client::mcRed,    client::mcOrange,
                                          client::mcYellow,  client::mcGreen,  client::mcTeal,
                                          client::mcBlue,    client::mcPurple, client::mcMagenta};

QIcon ColorIcon(TMainColor iColor) {
  QPixmap p(16, 16);
  p.fill(iColor == client::mcDefault ? FlowPanelColor() : QColor::fromRgb(client::MainColorToRgb(iColor)));
  QPainter painter(&p);
  painter.setPen(FlowTextColor());
  painter.drawRect(0, 0, 15, 15);
  return QIcon(p);
}

void FillColors(QComboBox& ioBox) {
  for (TMainColor c : FlowColorChoices())
    ioBox.addItem(ColorIcon(c), LnStr(Str(client::MainColorToText(c))), Str(client::MainColorToText(c)));
}

// The settings store, through the data services (empty without them).
client::TIniStore LoadStore() { return DataHost().LoadStore ? DataHost().LoadStore() : client::TIniStore(); }

}  // namespace

const std::vector<TMainColor>& FlowColorChoices() {
  // The dialogs' order, Teal before Green.
  static const std::vector<TMainColor> colors{client::mcDefault, client::mcRed,    client::mcOrange,
                                              client::mcYellow,  client::mcTeal,   client::mcGreen,
                                              client::mcBlue,    client::mcPurple, client::mcMagenta};
  return colors;
}

// ---- the editor ----

TEditorFlowChartForm::TEditorFlowChartForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorFlowChartForm");
  setWindowTitle(LnStr("Flowchart"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FSplitter = widgets::Named(new QSplitter(Qt::Horizontal), "Splitter");
  layout->addWidget(FSplitter, 1);

  PanelLeft = widgets::Named(new QWidget, "PanelLeft");
  auto* left = new QVBoxLayout(PanelLeft);
  left->setContentsMargins(0, 0, 0, 0);
  BarObjects = widgets::Named(new QToolBar, "BarObjects");
  BarObjects->setWindowTitle(LnStr("Objects"));
  TreeObjects = widgets::Named(new QTreeWidget, "TreeObjects");
  QAction* expand = BarObjects->addAction(LnStr("Expand"), TreeObjects, &QTreeWidget::expandAll);
  expand->setObjectName("MenuObjectsExpand");
  QAction* collapse = BarObjects->addAction(LnStr("Collapse"), TreeObjects, &QTreeWidget::collapseAll);
  collapse->setObjectName("MenuObjectsCollapse");
  for (QAction* a : {expand, collapse}) a->setIcon(widgets::CommandPicture(a->objectName()));
  BarObjects->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  left->addWidget(BarObjects);
  left->addWidget(TreeObjects, 1);
  TreeObjects->setColumnCount(2);
  TreeObjects->setHeaderLabels({LnStr("Object"), "Kind"});
  TreeObjects->setColumnHidden(1, true);
  TreeObjects->setDragEnabled(true);
  TreeObjects->setDragDropMode(QAbstractItemView::DragOnly);
  auto node = [](QTreeWidgetItem* iParent, const QString& iText, const QString& iKind) {
    auto* n = new QTreeWidgetItem(iParent, {LnStr(iText), iKind});
    if (iKind == "Header") n->setFlags(n->flags() & ~Qt::ItemIsDragEnabled);
    return n;
  };
  QTreeWidgetItem* items = node(nullptr, "Items", "Header");
  node(items, "Text", "Text");
  QTreeWidgetItem* links = node(nullptr, "Links", "Header");
  node(links, "Line", "ArrowNone");
  node(links, "Begin", "ArrowBegin");
  node(links, "End", "ArrowEnd");
  node(links, "Double", "ArrowDouble");
  TreeObjects->addTopLevelItems({items, links});
  TreeObjects->expandAll();
  TreeObjects->setCurrentItem(items->child(0));
  FSplitter->addWidget(PanelLeft);

  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  BarFlowChart = widgets::Named(new QToolBar, "BarFlowChart");
  BarFlowChart->setWindowTitle(LnStr("FlowChart"));
  rightLayout->addWidget(BarFlowChart);
  FSplitter->addWidget(right);
  FSplitter->setStretchFactor(1, 1);

  // The working copy.
  FFlowChart = new TIntFlowChart(FlowChartClass(), this);
  FFlowChart->SetName("WorkingCopy");
  FFlowChart->Editor = true;
  FView = new TFlowChartView(*FFlowChart, right);
  FView->setObjectName("WorkingCopy");
  rightLayout->addWidget(FView, 1);
  PopupMenu = widgets::Named(new QMenu(this), "PopupMenu");
  FView->PopupMenu = PopupMenu;
  FView->AcceptsObject = [this] {
    const QTreeWidgetItem* n = TreeObjects->currentItem();
    return n && n->text(1) != "Header";
  };
  connect(FView, &TFlowChartView::ObjectDropped, this, [this](const QPoint& p) { AddObject(p.x(), p.y()); });
  connect(FView, &TFlowChartView::BoxDoubleClicked, this, &TEditorFlowChartForm::EditItem);

  auto* status = widgets::Named(new QStatusBar, "StatusBar");
  status->setSizeGripEnabled(false);
  ButtonOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonOK");
  ButtonCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonCancel");
  status->addPermanentWidget(ButtonOK);
  status->addPermanentWidget(ButtonCancel);
  layout->addWidget(status);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorFlowChartForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

  BuildBar();
  FView->AutomaticAlign = [this] { return FGridAutomatic->isChecked(); };
  LoadSettings();
  // Wide enough for the whole bar beside the objects panel.
  resize(1240, 700);
}

QAction* TEditorFlowChartForm::AddAction(QMenu* iMenu, const QString& iName, const QString& iCaption,
                                         const std::function<void()>& iDo, const QKeySequence& iKey) {
  QAction* a = iMenu->addAction(LnStr(iCaption));
  a->setObjectName(iName);
  if (!iKey.isEmpty()) {
    a->setShortcut(iKey);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  connect(a, &QAction::triggered, this, [iDo] { iDo(); });
  return a;
}

void TEditorFlowChartForm::Edit(const std::function<void(flow::TFlowDiagram&)>& iChange) {
  flow::TFlowDiagram d = FFlowChart->Diagram();
  iChange(d);
  FFlowChart->SetDiagram(d);
}

void TEditorFlowChartForm::BuildBar() {
  auto menuButton = [this](const QString& iName, const QString& iCaption) {
    auto* menu = new QMenu(this);
    menu->setObjectName(iName);
    auto* button = widgets::Named(new QToolButton, "Button" + iName.mid(4));
    button->setText(LnStr(iCaption));
    button->setIcon(widgets::CommandPicture(iName));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    BarFlowChart->addWidget(button);
    return menu;
  };
  QMenu* file = menuButton("MenuFile", "File");
  AddAction(
      file, "MenuFilePrint", "Print", [this] { FFlowChart->PrintComponent(true); }, QKeySequence("Ctrl+P"));

  QMenu* edit = menuButton("MenuEdit", "Edit");
  auto copy = [this] {
    const QStringList lines = FFlowChart->Diagram().CopySelection();
    if (!lines.isEmpty()) diagram::LineClipboard() = lines;
  };
  auto paste = [this] {
    if (diagram::LineClipboard().isEmpty()) return;
    Edit([](flow::TFlowDiagram& d) { d.Paste(diagram::LineClipboard()); });
    FFlowChart->UpdateItems();
  };
  auto cut = [this, copy] {
    if (!FFlowChart->Diagram().AnyBoxSelected()) return;
    copy();
    Edit([](flow::TFlowDiagram& d) { d.DeleteSelection(); });
  };
  auto duplicate = [this, copy, paste] {
    if (!FFlowChart->Diagram().AnyBoxSelected()) return;
    copy();
    paste();
  };
  auto clear = [this] { Edit([](flow::TFlowDiagram& d) { d.DeleteSelection(); }); };
  auto selectAll = [this] {
    FView->setFocus();
    Edit([](flow::TFlowDiagram& d) { d.SelectAll(); });
  };
  AddAction(edit, "MenuEditCut", "Cut", cut, QKeySequence::Cut);
  AddAction(edit, "MenuEditCopy", "Copy", copy, QKeySequence::Copy);
  AddAction(edit, "MenuEditPaste", "Paste", paste, QKeySequence::Paste);
  AddAction(edit, "MenuEditDuplicate", "Duplicate", duplicate, QKeySequence("Ctrl+D"));
  AddAction(edit, "MenuEditClear", "Clear", clear, QKeySequence::Delete);
  AddAction(edit, "MenuEditSelectAll", "Select All", selectAll, QKeySequence::SelectAll);

  QMenu* color = menuButton("MenuColor", "Color");
  for (TMainColor c : kMenuColors) {
    const QString name = Str(client::MainColorToText(c));
    QAction* a =
        AddAction(color, "MenuColor" + name, name, [this, c] { Edit([c](flow::TFlowDiagram& d) { d.DoColor(c); }); });
    a->setIcon(ColorIcon(c));
  }

  QMenu* align = menuButton("MenuAlignment", "Alignment");
  const std::pair<const char*, diagram::TAlignment> aligns[] = {
      {"Left", diagram::faLeft}, {"Center", diagram::faCenter}, {"Right", diagram::faRight},
      {"Top", diagram::faTop},   {"Middle", diagram::faMiddle}, {"Bottom", diagram::faBottom}};
  for (const auto& [caption, a] : aligns) {
    if (a == diagram::faTop) align->addSeparator();
    AddAction(align, QString("MenuAlignment") + caption, caption,
              [this, a = a] { Edit([a](flow::TFlowDiagram& d) { d.DoAlignment(a); }); });
  }
  align->addSection(LnStr("Order"));
  AddAction(align, "MenuAlignmentBringtoFront", "Bring to Front",
            [this] { Edit([](flow::TFlowDiagram& d) { d.DoOrder(true); }); });
  AddAction(align, "MenuAlignmentSendtoBack", "Send to Back",
            [this] { Edit([](flow::TFlowDiagram& d) { d.DoOrder(false); }); });

  QMenu* arrow = menuButton("MenuArrow", "Arrow");
  const std::tuple<const char*, int, int> arrows[] = {{"None", flow::atNone, flow::atNone},
                                                      {"Begin", flow::atArrow, flow::atNone},
                                                      {"End", flow::atNone, flow::atArrow},
                                                      {"Double", flow::atArrow, flow::atArrow}};
  for (const auto& [caption, b, e] : arrows)
    AddAction(arrow, QString("MenuArrow") + caption, caption,
              [this, b = b, e = e] { Edit([b, e](flow::TFlowDiagram& d) { d.DoArrow(b, e); }); });

  QMenu* grid = menuButton("MenuGrid", "Grid");
  AddAction(
      grid, "MenuGridAlign", "Align", [this] { Edit([](flow::TFlowDiagram& d) { d.AlignToGrid(false); }); },
      QKeySequence("Ctrl+G"));
  FGridVisible = AddAction(grid, "MenuGridGridVisible", "Grid Visible", [this] {
    FView->GridVisible = FGridVisible->isChecked();
    FView->viewport()->update();
  });
  FGridVisible->setCheckable(true);
  FGridAutomatic = AddAction(grid, "MenuGridAutomaticAlign", "Automatic Align", [] {});
  FGridAutomatic->setCheckable(true);

  BarFlowChart->addSeparator();
  auto button = [this](const QString& iName, const QString& iCaption, const std::function<void()>& iDo) {
    QAction* a =
        BarFlowChart->addAction(iCaption.startsWith('+') || iCaption.startsWith('-') ? iCaption : LnStr(iCaption));
    a->setObjectName(iName);
    // "+" and "-" show their pictures alone, with the caption as the hint.
    a->setIcon(widgets::CommandPicture(iName));
    connect(a, &QAction::triggered, this, [iDo] { iDo(); });
    return a;
  };
  QAction* defaultSize =
      button("MenuDefaultSize", "Default Size", [this] { Edit([](flow::TFlowDiagram& d) { d.DoDefaultSize(); }); });
  if (auto* b = qobject_cast<QToolButton*>(BarFlowChart->widgetForAction(defaultSize)))
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  BarFlowChart->addSeparator();
  auto label = [this](const QString& iName, const QString& iCaption) {
    BarFlowChart->addWidget(widgets::Named(new QLabel(LnStr(iCaption) + ":"), iName));
  };
  auto step = [&](const QString& iName, const std::function<void(flow::TFlowDiagram&, int)>& iChange, int iBy) {
    button(iName + "Plus", "+", [this, iChange, iBy] { Edit([&](flow::TFlowDiagram& d) { iChange(d, iBy); }); });
    button(iName + "Minus", "-", [this, iChange, iBy] { Edit([&](flow::TFlowDiagram& d) { iChange(d, -iBy); }); });
  };
  label("MenuSizeWidth", "Width");
  step(
      "MenuSizeWidth", [](flow::TFlowDiagram& d, int v) { d.DoSize(0, v); }, 8);
  label("MenuSizeHeight", "Height");
  step(
      "MenuSizeHeight", [](flow::TFlowDiagram& d, int v) { d.DoSize(v, 0); }, 8);
  BarFlowChart->addSeparator();
  label("MenuPositionX", "X");
  step(
      "MenuPositionX", [](flow::TFlowDiagram& d, int v) { d.DoPosition(0, v); }, 1);
  label("MenuPositionY", "Y");
  step(
      "MenuPositionY", [](flow::TFlowDiagram& d, int v) { d.DoPosition(v, 0); }, 1);

  // The pop-up of the working copy.
  PopupMenu->addSection(LnStr("Edit"));
  for (const char* name : {"MenuEditCut", "MenuEditCopy", "MenuEditPaste", "MenuEditDuplicate", "MenuEditClear"})
    PopupMenu->addAction(Action(name));
  PopupMenu->addSection(LnStr("Color"));
  for (TMainColor c : kMenuColors) PopupMenu->addAction(Action("MenuColor" + Str(client::MainColorToText(c))));
}

QAction* TEditorFlowChartForm::Action(const QString& iName) const { return findChild<QAction*>(iName); }

void TEditorFlowChartForm::LoadSettings() {
  const client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString();
  FGridVisible->setChecked(store.ReadBool(section + "\\" + objectName().toStdString(), "GridVisible", true));
  FGridAutomatic->setChecked(store.ReadBool(section + "\\" + objectName().toStdString(), "GridAutomatic", true));
  FView->GridVisible = FGridVisible->isChecked();
  PanelLeft->resize(store.ReadInteger(section + "\\PanelLeft", "Width", 200), PanelLeft->height());
  FSplitter->setSizes({store.ReadInteger(section + "\\PanelLeft", "Width", 200), 700});
}

void TEditorFlowChartForm::SaveSettings() const {
  if (!DataHost().SaveStore) return;
  client::TIniStore store = LoadStore();
  const std::string section = "Form\\" + objectName().toStdString();
  store.WriteBool(section + "\\" + objectName().toStdString(), "GridVisible", FGridVisible->isChecked());
  store.WriteBool(section + "\\" + objectName().toStdString(), "GridAutomatic", FGridAutomatic->isChecked());
  store.WriteInteger(section + "\\PanelLeft", "Width", PanelLeft->width());
  DataHost().SaveStore(store);
}

void TEditorFlowChartForm::LoadFlowChart(TIntFlowChart& iSource) {
  FSource = &iSource;
  FFlowChart->Source = &iSource;
  setWindowTitle(LnStr("Flowchart") + ": " + iSource.Name());
  // The drawing is edited at the scale the worksheet shows it.
  FFlowChart->SetValue("Zoom", iSource.Value("Zoom"));
  FFlowChart->Assign(iSource);
  FFlowChart->UpdateItems();
}

void TEditorFlowChartForm::AddObject(int iX, int iY) {
  const QTreeWidgetItem* n = TreeObjects->currentItem();
  if (!n || n->text(1) == "Header") return;
  const QString kind = n->text(1);
  const QPoint at = FView->mapToScene(QPoint(iX, iY)).toPoint();
  if (kind == "Text") {
    int box = -1;
    Edit([&](flow::TFlowDiagram& d) {
      box = d.AddItem(at);
      if (FGridAutomatic->isChecked()) d.AlignToGrid(true);
    });
    FView->setFocus();
    QString caption;
    if (AskCaption ? AskCaption(caption) : [&] {
          IUserPrompt* prompt = DataHost().Prompt;
          if (!prompt) return false;
          inspector::TEditorStringForm dialog(inspector::dpStudio, *prompt, this);
          dialog.LoadString(LnStr("Caption"), {}, true);
          if (dialog.exec() != QDialog::Accepted) return false;
          caption = inspector::DialogResults().Text;
          return true;
        }())
      Edit([&](flow::TFlowDiagram& d) { d.Boxes[std::size_t(box)].Caption = caption; });
    return;
  }
  const int b = kind == "ArrowBegin" || kind == "ArrowDouble" ? flow::atArrow : flow::atNone;
  const int e = kind == "ArrowEnd" || kind == "ArrowDouble" ? flow::atArrow : flow::atNone;
  Edit([&](flow::TFlowDiagram& d) { d.AddLink(at, b, e); });
  FView->setFocus();
}

void TEditorFlowChartForm::EditItem(int iBox) {
  flow::TFlowDiagram d = FFlowChart->Diagram();
  if (iBox < 0 || iBox >= int(d.Boxes.size())) return;
  flow::TFlowBox& box = d.Boxes[std::size_t(iBox)];
  std::unique_ptr<QDialog> dialog;
  if (!box.Name.isEmpty()) {
    auto* direct = new TEditorFlowItemDirectForm(this);
    direct->AskFile = AskFile;
    direct->LoadFlowItem(box, *FFlowChart);
    dialog.reset(direct);
  } else {
    auto* plain = new TEditorFlowItemForm(this);
    plain->AskFile = AskFile;
    plain->LoadFlowItem(box);
    dialog.reset(plain);
  }
  const int result = ShowDialog ? ShowDialog(*dialog) : dialog->exec();
  if (result != QDialog::Accepted) return;
  FFlowChart->SetDiagram(d);
  FFlowChart->UpdateItems();
}

void TEditorFlowChartForm::ButtonOKClick() {
  if (FSource) {
    // One edit of the worksheet, marked modified, only when something changed.
    FSource->SetDiagram(FFlowChart->Diagram());
    for (const char* name : {"DefaultItemHeight", "DefaultItemWidth", "Printer"})
      if (auto* frame = qobject_cast<TFrame*>(FrameOf(FSource)))
        frame->SetProperty(*FSource, name, FFlowChart->Value(name));
    FSource->UpdateItems();
  }
  accept();
}

void TEditorFlowChartForm::keyPressEvent(QKeyEvent* iEvent) {
  if (iEvent->modifiers() == Qt::ControlModifier) {
    const std::pair<int, const char*> keys[] = {{Qt::Key_Left, "MenuPositionXMinus"},
                                                {Qt::Key_Right, "MenuPositionXPlus"},
                                                {Qt::Key_Up, "MenuPositionYMinus"},
                                                {Qt::Key_Down, "MenuPositionYPlus"}};
    for (const auto& [key, name] : keys)
      if (iEvent->key() == key) {
        Action(name)->trigger();
        return;
      }
  }
  QDialog::keyPressEvent(iEvent);
}

void TEditorFlowChartForm::done(int iResult) {
  SaveSettings();
  QDialog::done(iResult);
}

// ---- the box dialog ----

TEditorFlowItemForm::TEditorFlowItemForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorFlowItemForm");
  setWindowTitle(LnStr("Item"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  EditCaption = widgets::Named(new QLineEdit, "EditCaption");
  EditColor = widgets::Named(new QComboBox, "EditColor");
  FillColors(*EditColor);
  EditFileName = widgets::Named(new QLineEdit, "EditFileName");
  EditFileName->setReadOnly(true);
  ButtonFileName = widgets::Named(new QPushButton("..."), "ButtonFileName");
  ButtonFileName->setFixedWidth(28);
  auto* file = new QHBoxLayout;
  file->addWidget(EditFileName, 1);
  file->addWidget(ButtonFileName);
  form->addRow(LnStr("Caption"), EditCaption);
  form->addRow(LnStr("Color"), EditColor);
  form->addRow(LnStr("Worksheet"), file);
  layout->addLayout(form);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  ButtonOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonOK");
  ButtonCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonCancel");
  ButtonOK->setDefault(true);
  bottom->addWidget(ButtonOK);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorFlowItemForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonFileName, &QPushButton::clicked, this, [this] {
    QString path = EditFileName->text();
    if (AskFile && AskFile(path)) EditFileName->setText(path);
  });
  resize(420, 150);
}

void TEditorFlowItemForm::LoadFlowItem(flow::TFlowBox& iFlowItem) {
  FFlowItem = &iFlowItem;
  EditCaption->setText(iFlowItem.Caption);
  EditColor->setCurrentIndex(std::max(0, EditColor->findData(Str(client::MainColorToText(iFlowItem.Color)))));
  EditFileName->setText(iFlowItem.FileName);
}

void TEditorFlowItemForm::ButtonOKClick() {
  if (FFlowItem) {
    FFlowItem->Caption = EditCaption->text();
    FFlowItem->Color = client::TextToMainColor(EditColor->currentData().toString().toStdString());
    FFlowItem->FileName = EditFileName->text();
  }
  accept();
}

// ---- the bound box dialog ----

namespace {
const char* const kFunctions[][2] = {{"Value", "Value"}, {"ValueFormat", "Value by Format"},
                                     {"Sum", "Sum"},     {"SumFormat", "Sum by Format"},
                                     {"Count", "Count"}, {"CountFormat", "Count by Format"}};
const char* const kFormats[] = {"#,##0", "#,##0.0", "#,##0.00", "#,##0.0000", "#,##0 %", "#,##0.0 %", "#,##0.00 %"};

QDoubleSpinBox* ValueBox(const QString& iName) {
  auto* box = widgets::Named(new QDoubleSpinBox, iName);
  box->setRange(-1e15, 1e15);
  box->setDecimals(4);
  return box;
}
}  // namespace

TEditorFlowItemDirectForm::TEditorFlowItemDirectForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("EditorFlowItemDirectForm");
  setWindowTitle(LnStr("Item"));
  auto* layout = new QVBoxLayout(this);
  PageControl = widgets::Named(new QTabWidget, "PageControl");
  layout->addWidget(PageControl, 1);

  auto* item = widgets::Named(new QWidget, "TabItem");
  auto* itemForm = new QFormLayout(item);
  EditCaption = widgets::Named(new QLineEdit, "EditCaption");
  EditFileName = widgets::Named(new QLineEdit, "EditFileName");
  EditFileName->setReadOnly(true);
  ButtonFileName = widgets::Named(new QPushButton("..."), "ButtonFileName");
  ButtonFileName->setFixedWidth(28);
  auto* file = new QHBoxLayout;
  file->addWidget(EditFileName, 1);
  file->addWidget(ButtonFileName);
  EditColor = widgets::Named(new QComboBox, "EditColor");
  FillColors(*EditColor);
  itemForm->addRow(LnStr("Caption"), EditCaption);
  itemForm->addRow(LnStr("Worksheet"), file);
  itemForm->addRow(LnStr("Color"), EditColor);
  PageControl->addTab(item, LnStr("Item"));

  auto* filters = widgets::Named(new QWidget, "TabFilters");
  auto* filtersLayout = new QVBoxLayout(filters);
  auto* filtersForm = new QFormLayout;
  EditObject = widgets::Named(new QComboBox, "EditObject");
  EditFunction = widgets::Named(new QComboBox, "EditFunction");
  for (const auto& f : kFunctions) EditFunction->addItem(LnStr(f[1]), QString(f[0]));
  EditField = widgets::Named(new QComboBox, "EditField");
  EditFormat = widgets::Named(new QComboBox, "EditFormat");
  EditFormat->setEditable(true);
  for (const char* f : kFormats) EditFormat->addItem(f);
  filtersForm->addRow(LnStr("Object"), EditObject);
  filtersForm->addRow(LnStr("Function"), EditFunction);
  filtersForm->addRow(LnStr("Field"), EditField);
  filtersForm->addRow(LnStr("Format"), EditFormat);
  filtersLayout->addLayout(filtersForm);
  GridFiltersView = widgets::Named(new QTableWidget(0, 2), "GridFiltersView");
  GridFiltersView->setHorizontalHeaderLabels({LnStr("Field"), LnStr("Value")});
  GridFiltersView->horizontalHeader()->setStretchLastSection(true);
  GridFiltersView->verticalHeader()->hide();
  filtersLayout->addWidget(GridFiltersView, 1);
  PageControl->addTab(filters, LnStr("Filters"));

  auto* condition = widgets::Named(new QWidget, "TabCondition");
  auto* conditionForm = new QFormLayout(condition);
  EditGreaterColor = widgets::Named(new QComboBox, "EditGreaterColor");
  FillColors(*EditGreaterColor);
  EditGreaterValue = ValueBox("EditGreaterValue");
  EditLowerColor = widgets::Named(new QComboBox, "EditLowerColor");
  FillColors(*EditLowerColor);
  EditLowerValue = ValueBox("EditLowerValue");
  conditionForm->addRow(LnStr("Greater Color"), EditGreaterColor);
  conditionForm->addRow(LnStr("Greater Value"), EditGreaterValue);
  conditionForm->addRow(LnStr("Lower Color"), EditLowerColor);
  conditionForm->addRow(LnStr("Lower Value"), EditLowerValue);
  PageControl->addTab(condition, LnStr("Condition"));

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  ButtonOK = widgets::Named(new QPushButton(LnStr("OK")), "ButtonOK");
  ButtonCancel = widgets::Named(new QPushButton(LnStr("Cancel")), "ButtonCancel");
  ButtonOK->setDefault(true);
  bottom->addWidget(ButtonOK);
  bottom->addWidget(ButtonCancel);
  layout->addLayout(bottom);
  connect(ButtonOK, &QPushButton::clicked, this, &TEditorFlowItemDirectForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonFileName, &QPushButton::clicked, this, [this] {
    QString path = EditFileName->text();
    if (AskFile && AskFile(path)) EditFileName->setText(path);
  });
  auto rebuildAll = [this] {
    if (!FLoading) Rebuild(EditField->currentText(), GridFilters(), false);
  };
  connect(EditObject, &QComboBox::currentIndexChanged, this, rebuildAll);
  connect(EditField, &QComboBox::activated, this, rebuildAll);
  connect(EditFunction, &QComboBox::currentIndexChanged, this, [this] {
    if (!FLoading) Rebuild(EditField->currentText(), {}, true);
  });
  resize(460, 380);
}

const IDirectValueSource* TEditorFlowItemDirectForm::Source() const {
  if (!FFlowChart) return nullptr;
  auto* frame = qobject_cast<TFrame*>(FrameOf(FFlowChart->SourceFlowChart()));
  TComponent* c = frame ? frame->FindComponent(EditObject->currentText().trimmed()) : nullptr;
  return c ? DirectSourceOf(c) : nullptr;
}

QStringList TEditorFlowItemDirectForm::GridFilters() const {
  QStringList lines;
  for (int r = 0; r < GridFiltersView->rowCount(); ++r) {
    const QString value = GridFiltersView->item(r, 1) ? GridFiltersView->item(r, 1)->text().trimmed() : QString();
    if (!value.isEmpty()) lines << GridFiltersView->item(r, 0)->text() + "=" + value;
  }
  return lines;
}

void TEditorFlowItemDirectForm::Rebuild(const QString& iField, const QStringList& iFilters, bool iFieldsOnly) {
  const IDirectValueSource* source = Source();
  const bool sum = EditFunction->currentData().toString().startsWith("Sum");
  QStringList kinds{"fkDouble", "fkCalcDouble"};
  if (!sum)
    kinds << "fkString"
          << "fkCalcString";
  const QStringList fields = source ? source->DirectFields(kinds) : QStringList();
  EditField->clear();
  EditField->addItems(fields);
  EditField->setCurrentIndex(fields.isEmpty() ? -1 : std::max<int>(0, int(fields.indexOf(iField))));
  if (iFieldsOnly) return;
  const QStringList dimensions = source ? source->DirectFields({"fkDimension"}) : QStringList();
  GridFiltersView->setRowCount(int(dimensions.size()));
  for (int r = 0; r < int(dimensions.size()); ++r) {
    auto* name = new QTableWidgetItem(dimensions[r]);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    GridFiltersView->setItem(r, 0, name);
    QString value;
    for (const QString& line : iFilters)
      if (line.section('=', 0, 0) == dimensions[r]) value = line.section('=', 1);
    GridFiltersView->setItem(r, 1, new QTableWidgetItem(value));
  }
}

void TEditorFlowItemDirectForm::LoadFlowItem(flow::TFlowBox& iFlowItem, TIntFlowChart& iFlowChart) {
  FFlowItem = &iFlowItem;
  FFlowChart = &iFlowChart;
  FLoading = true;
  auto setColor = [](QComboBox* b, TMainColor c) {
    b->setCurrentIndex(std::max(0, b->findData(Str(client::MainColorToText(c)))));
  };
  EditCaption->setText(iFlowItem.Caption);
  EditFileName->setText(iFlowItem.FileName);
  setColor(EditColor, iFlowItem.Color);
  QStringList names;
  if (auto* frame = qobject_cast<TFrame*>(FrameOf(iFlowChart.SourceFlowChart())))
    for (TComponent* c : frame->Tree())
      if (c != frame && DirectSourceOf(c)) names << c->Name();
  names.sort(Qt::CaseInsensitive);
  EditObject->clear();
  EditObject->addItems(names);
  EditObject->setCurrentIndex(-1);
  for (int i = 0; i < int(names.size()); ++i)
    if (names[i].compare(iFlowItem.Name.trimmed(), Qt::CaseInsensitive) == 0) EditObject->setCurrentIndex(i);
  EditFunction->setCurrentIndex(
      std::max(0, EditFunction->findData(model::DirectFieldName(iFlowItem.Kind, iFlowItem.UseName))));
  EditFormat->setCurrentText(iFlowItem.Format);
  setColor(EditGreaterColor, iFlowItem.GreaterColor);
  EditGreaterValue->setValue(iFlowItem.GreaterValue);
  setColor(EditLowerColor, iFlowItem.LowerColor);
  EditLowerValue->setValue(iFlowItem.LowerValue);
  Rebuild(iFlowItem.Field, iFlowItem.Filters, false);
  FLoading = false;
}

void TEditorFlowItemDirectForm::ButtonOKClick() {
  if (FFlowItem) {
    flow::TFlowBox& b = *FFlowItem;
    auto color = [](QComboBox* c) { return client::TextToMainColor(c->currentData().toString().toStdString()); };
    b.Caption = EditCaption->text();
    b.Color = color(EditColor);
    b.FileName = EditFileName->text();
    b.Name = EditObject->currentText();
    b.Field = EditField->currentText();
    b.Format = EditFormat->currentText();
    bool raw = true;
    model::ParseDirectFieldName(EditFunction->currentData().toString(), b.Kind, raw);
    b.UseName = raw;
    b.Filters = GridFilters();
    b.GreaterColor = color(EditGreaterColor);
    b.GreaterValue = EditGreaterValue->value();
    b.LowerColor = color(EditLowerColor);
    b.LowerValue = EditLowerValue->value();
  }
  accept();
}

void OpenFlowChartEditor(TIntFlowChart& iChart, QWidget* iParent, std::function<bool(QString&)> iAskFile) {
  TEditorFlowChartForm editor(iParent ? iParent : QApplication::activeWindow());
  editor.AskFile = std::move(iAskFile);
  editor.LoadFlowChart(iChart);
  editor.exec();
}

}  // namespace zelq::studio
