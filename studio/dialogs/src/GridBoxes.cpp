/*
 * Supplies the pieces that sit around a table view: a box to choose the grouping column, a box
 * that shows and clears the filter, a header with a row of filter edits, copies of the group row
 * and of the pinned rows kept at the top, and pins on the row header. The widgets change no model
 * data; they emit signals, and the owner of the grid answers by filtering, grouping or pinning.
 * The filter box repeats what the filter row says of itself, and the group copy places itself
 * below the pinned copies. GroupRows is a plain function that turns one key per row into the list
 * of rows a grouped grid shows.
 */
#include "zelq/studio/GridBoxes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <map>

#include "zelq/model/Language.h"

namespace zelq::studio {

using model::LnStr;

TGroupByBox::TGroupByBox(QWidget* iParent) : QWidget(iParent) {
  setObjectName("GroupByBox");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  auto* label = new QLabel(LnStr("Group") + ":", this);
  EditGroupByColumn = new QComboBox(this);
  EditGroupByColumn->setObjectName("EditGroupByColumn");
  EditGroupByColumn->setAccessibleName(LnStr("Group"));
  layout->addWidget(label);
  layout->addWidget(EditGroupByColumn, 1);
  // Puts in the entry for no grouping before the signal is connected, so building the box reports
  // no change.
  SetColumns({});
  connect(EditGroupByColumn, &QComboBox::currentIndexChanged, this, [this] { emit Changed(Column()); });
}

// Keeps the chosen column by its number, not by its caption. With column 3 chosen and only three
// captions given, findData answers -1 and the choice falls back to the first entry, no grouping.
// The signals are blocked all through, so a caller that needs the outcome has to ask Column()
// afterwards.
void TGroupByBox::SetColumns(const QStringList& iCaptions) {
  const QSignalBlocker quiet(EditGroupByColumn);
  const int kept = Column();
  EditGroupByColumn->clear();
  EditGroupByColumn->addItem("<" + LnStr("None") + ">", -1);
  for (int c = 0; c < iCaptions.size(); ++c) EditGroupByColumn->addItem(iCaptions[c], c);
  EditGroupByColumn->setCurrentIndex(std::max(0, EditGroupByColumn->findData(kept)));
}

// The entry for no grouping comes first, so index and column differ by one: column 2 stands at
// index 3. The number is therefore taken from the entry's data, which is -1 for no grouping.
int TGroupByBox::Column() const {
  return EditGroupByColumn->currentIndex() < 0 ? -1 : EditGroupByColumn->currentData().toInt();
}

// Unlike SetColumns this lets Changed go out when the choice really moves; an unknown column
// selects no grouping.
void TGroupByBox::SetColumn(int iColumn) {
  EditGroupByColumn->setCurrentIndex(std::max(0, EditGroupByColumn->findData(iColumn)));
}

TFilterBox::TFilterBox(QWidget* iParent) : QWidget(iParent) {
  setObjectName("FilterBox");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  ButtonFilterClear = new QPushButton(this);
  ButtonFilterClear->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  ButtonFilterClear->setObjectName("ButtonFilterClear");
  ButtonFilterClear->setAccessibleName(LnStr("Clear"));
  ButtonFilterClear->setToolTip(LnStr("Clear"));
  ButtonFilterClear->setFixedWidth(28);
  ButtonFilterClear->setAutoDefault(false);
  LabelFilter = new QLabel(this);
  LabelFilter->setObjectName("LabelFilter");
  layout->addWidget(ButtonFilterClear);
  layout->addWidget(LabelFilter, 1);
  connect(ButtonFilterClear, &QPushButton::clicked, this, &TFilterBox::Clear);
  // Goes through SetFilter to ShowText, so the label starts empty and the button disabled.
  Clear();
}

// Holds one column filter at a time: a new one replaces the last, and column -1 means none. The
// label is brought up to date before Changed goes out, so a listener sees text and filter agree.
void TFilterBox::SetFilter(int iColumn, const QString& iCaption, const QString& iValue) {
  FColumn = iColumn;
  FValue = iValue;
  FCaption = iCaption;
  ShowText();
  emit Changed();
}

// Joins the column filter and the filter row's own description into one sentence, such as "City =
// Rome and Name contains ab". The button can be pressed only while there is a part to clear.
void TFilterBox::ShowText() {
  QStringList parts;
  if (FColumn >= 0) parts << FCaption + " = " + FValue;
  if (FRow && FRow->Active()) parts << FRow->Describe();
  LabelFilter->setText(parts.join(" " + LnStr("and") + " "));
  ButtonFilterClear->setEnabled(!parts.isEmpty());
}

void TFilterBox::Clear() {
  // Clearing the row makes it emit its own Changed, which runs ShowText through the connection
  // made in AttachFilterRow, so the label has already lost the row's part when the next line reads
  // it.
  if (FRow && FRow->Active()) FRow->Clear();
  if (FColumn < 0 && !LabelFilter->text().isEmpty()) return;
  SetFilter(-1, {}, {});
}

// The box keeps the row's address without owning it. Edits in the row refresh the label only; the
// box's own Changed does not go out for them, so whoever filters the rows has to listen to the
// row's Changed too.
void TFilterBox::AttachFilterRow(TFilterRowHeader& iRow) {
  FRow = &iRow;
  connect(&iRow, &TFilterRowHeader::Changed, this, [this] { ShowText(); });
}

// ---- the filter row ----

TFilterRowHeader::TFilterRowHeader(QWidget* iParent) : QHeaderView(Qt::Horizontal, iParent) {
  setSectionsClickable(true);
  setHighlightSections(true);
  // The edits are laid out by hand, so they have to follow each change of a column's width or
  // place.
  connect(this, &QHeaderView::sectionResized, this, [this] { PlaceEdits(); });
  connect(this, &QHeaderView::sectionMoved, this, [this] { PlaceEdits(); });
}

// Builds one edit per column, with Edits and FOperators in the same order, since Passes and
// Describe use one index for both. The former edits are deleted with whatever was typed in them,
// and Changed is not emitted for that.
void TFilterRowHeader::SetOperators(const std::vector<TFilterOperator>& iOperators) {
  for (QLineEdit* e : Edits) delete e;
  Edits.clear();
  FOperators = iOperators;
  for (std::size_t c = 0; c < iOperators.size(); ++c) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName("EditFilterRow" + QString::number(c + 1));
    edit->setAccessibleName(LnStr("Filter"));
    edit->setFrame(false);
    edit->installEventFilter(this);
    edit->setVisible(FShown);
    connect(edit, &QLineEdit::textChanged, this, [this] { emit Changed(); });
    Edits.push_back(edit);
  }
  PlaceEdits();
}

// Hiding the row also clears it, so that no filter stays in force which the user cannot see. The
// clearing emits Changed if there was some text.
void TFilterRowHeader::SetFilterRowShown(bool iShown) {
  if (FShown == iShown) return;
  FShown = iShown;
  // A row that is not there filters nothing.
  if (!iShown) Clear();
  for (QLineEdit* e : Edits) e->setVisible(iShown);
  // The strip under the captions appears or goes, which changes the height that sizeHint answers;
  // the signal tells whoever lays out the header.
  updateGeometries();
  emit geometriesChanged();
}

// A column without an edit answers an empty text, which reads the same as no filter.
QString TFilterRowHeader::Text(int iColumn) const {
  return iColumn >= 0 && iColumn < int(Edits.size()) ? Edits[std::size_t(iColumn)]->text() : QString();
}

void TFilterRowHeader::SetText(int iColumn, const QString& iText) {
  if (iColumn >= 0 && iColumn < int(Edits.size())) Edits[std::size_t(iColumn)]->setText(iText);
}

// The text is not trimmed: a single blank counts as a filter, here as well as in Passes.
bool TFilterRowHeader::Active() const {
  for (const QLineEdit* e : Edits)
    if (!e->text().isEmpty()) return true;
  return false;
}

// Blocks each edit in turn and emits once at the end, so that three filled boxes cause one
// refiltering and not three. With nothing typed it emits nothing.
void TFilterRowHeader::Clear() {
  if (!Active()) return;
  for (QLineEdit* e : Edits) {
    const QSignalBlocker quiet(e);
    e->clear();
  }
  emit Changed();
}

namespace {

// Tries the user's own number format first and the C format after it. In a German locale "1,5"
// reads as 1.5 and "1.500" as 1500, because the first reading that succeeds wins.
bool ReadNumber(const QString& iText, double& oValue) {
  bool ok = false;
  oValue = QLocale().toDouble(iText.trimmed(), &ok);
  if (!ok) oValue = QLocale::c().toDouble(iText.trimmed(), &ok);
  return ok;
}

}  // namespace

// Decides whether one row stays: it has to meet every box that is filled in, and empty boxes are
// skipped. The two callbacks fetch the row's text or number for a column, so the header needs to
// know nothing of how the rows are stored.
bool TFilterRowHeader::Passes(const std::function<QString(int)>& iText,
                              const std::function<bool(int, double&)>& iNumber) const {
  for (std::size_t c = 0; c < Edits.size(); ++c) {
    const QString wanted = Edits[c]->text();
    if (wanted.isEmpty()) continue;
    const int column = int(c);
    switch (FOperators[c]) {
      case foContains:
        if (!iText(column).contains(wanted, Qt::CaseInsensitive)) return false;
        break;
      case foEqual:
        if (iText(column).compare(wanted, Qt::CaseInsensitive) != 0) return false;
        break;
      // Rows equal to the bound pass. A wanted text that is no number, such as a lone minus sign,
      // lets no row through, and neither does a cell for which iNumber fails.
      case foGreaterEqual: {
        double least = 0, value = 0;
        if (!ReadNumber(wanted, least) || !iNumber(column, value) || value < least) return false;
        break;
      }
    }
  }
  return true;
}

QString TFilterRowHeader::Describe() const {
  // Indexed by the operator's value, so the order here has to follow the order of the enumeration.
  // Only the word is translated; the signs are shown as they stand.
  static const char* const operators[] = {"contains", "=", ">="};
  QStringList parts;
  for (std::size_t c = 0; c < Edits.size(); ++c)
    if (!Edits[c]->text().isEmpty())
      parts << model()->headerData(int(c), Qt::Horizontal).toString() + " " +
                   (FOperators[c] == foContains ? LnStr(operators[0]) : QString(operators[FOperators[c]])) + " " +
                   Edits[c]->text();
  return parts.join(" " + LnStr("and") + " ");
}

// The header asks for the captions' height plus one edit: captions of 24 and an edit of 20 make
// 44.
QSize TFilterRowHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (FShown && !Edits.empty()) size.setHeight(size.height() + Edits.front()->sizeHint().height());
  return size;
}

void TFilterRowHeader::updateGeometries() {
  // The captions keep their own height; the filter row takes the rest below them.
  setViewportMargins(0, 0, 0, FShown && !Edits.empty() ? Edits.front()->sizeHint().height() : 0);
  QHeaderView::updateGeometries();
  // Comes last because PlaceEdits reads the viewport's geometry, which the margins set above have
  // just changed.
  PlaceEdits();
}

// The edits are children of the header and not of its viewport, so each position is shifted by the
// viewport's own. They start right below it: a viewport at y 0 and 24 high has its bottom at 23,
// which puts the edits at 24. A pixel less in width leaves a gap between neighbours.
void TFilterRowHeader::PlaceEdits() {
  if (Edits.empty()) return;
  const int height = Edits.front()->sizeHint().height();
  const int top = viewport()->geometry().bottom() + 1;
  for (std::size_t c = 0; c < Edits.size(); ++c) {
    const int column = int(c);
    Edits[c]->setGeometry(viewport()->x() + sectionViewportPosition(column), top, sectionSize(column) - 1, height);
    // Visibility is settled here once more, as a column may have been hidden or shown since the
    // edits were made.
    Edits[c]->setVisible(FShown && !isSectionHidden(column));
  }
}

// Escape in a filled box empties only that box and is swallowed, so it does not also reach the
// window; the edit's textChanged reports the change.
bool TFilterRowHeader::eventFilter(QObject* iObject, QEvent* iEvent) {
  if (iEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_Escape) {
    auto* edit = qobject_cast<QLineEdit*>(iObject);
    // An empty box leaves Escape to the window.
    if (edit && !edit->text().isEmpty()) {
      edit->clear();
      return true;
    }
  }
  return QHeaderView::eventFilter(iObject, iEvent);
}

// ---- the fixed group row ----

TFixedGroupBar::TFixedGroupBar(QTableView& iView, std::function<int(int)> iGroupRowOf)
    : QLabel(iView.viewport()), FView(iView), FGroupRowOf(std::move(iGroupRowOf)) {
  // The label is a child of the view's viewport, so its coordinates are the viewport's, and it
  // lies over the rows.
  setObjectName("LabelFixedGroup");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  setIndent(4);
  hide();
  connect(iView.verticalScrollBar(), &QScrollBar::valueChanged, this, &TFixedGroupBar::Update);
}

void TFixedGroupBar::SetOn(bool iOn) {
  FOn = iOn;
  Update();
}

// Shows a copy of the group row while its own row is scrolled out of sight. If group row 0 heads
// rows 1 to 9 and row 4 is at the top, the callback answers 0 and the copy appears; with row 0
// itself at the top it hides. A negative answer means that the row belongs to no group.
void TFixedGroupBar::Update() {
  // Under the pinned rows' copies, when they are over the top.
  const auto* pinned = FView.findChild<TFixedRows*>(QString(), Qt::FindDirectChildrenOnly);
  const int below = pinned && pinned->Count() > 0 ? pinned->height() : 0;
  // The first row to be seen below the pinned copies, not the one hidden under them; rowAt answers
  // -1 when no row is there.
  const int top = FView.rowAt(below);
  const int group = FOn && top >= 0 ? FGroupRowOf(top) : -1;
  // The group row in sight needs no copy.
  if (group < 0 || group == top || !FView.model()) {
    hide();
    return;
  }
  setText(FView.model()->index(group, 0).data().toString());
  setGeometry(0, below, FView.viewport()->width(), FView.rowHeight(group));
  show();
  raise();
}

// ---- row pins ----

TRowPins::TRowPins(QHeaderView& iRows) : QObject(&iRows), FRows(iRows) {
  // Without tracking, move events come only while a button is held, and the row under the pointer
  // would go unnoticed.
  iRows.setMouseTracking(true);
  iRows.viewport()->setMouseTracking(true);
  iRows.viewport()->installEventFilter(this);
  iRows.setSectionsClickable(true);
  connect(&iRows, &QHeaderView::sectionClicked, this, [this](int iRow) {
    if (FOn) emit Toggled(iRow);
  });
}

// Switching off also forgets the row under the pointer and reports it, so that a mark drawn for it
// can go away.
void TRowPins::SetOn(bool iOn) {
  FOn = iOn;
  if (!iOn && FHot >= 0) {
    FHot = -1;
    emit HotChanged();
  }
}

// Follows the row under the pointer, with -1 for none. HotChanged goes out only when the row
// differs from the last one, so moving within a row causes no repainting. The events are passed on
// and the header works as usual.
bool TRowPins::eventFilter(QObject* iObject, QEvent* iEvent) {
  int hot = FHot;
  if (iEvent->type() == QEvent::MouseMove)
    hot = FOn ? FRows.logicalIndexAt(static_cast<QMouseEvent*>(iEvent)->pos()) : -1;
  else if (iEvent->type() == QEvent::Leave)
    hot = -1;
  if (hot != FHot) {
    FHot = hot;
    emit HotChanged();
  }
  return QObject::eventFilter(iObject, iEvent);
}

QIcon TRowPins::Icon() {
  // A push pin: a round head on a short needle.
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 1.5));
  // The needle goes first and the head is painted over its upper end: the circle reaches from y 1
  // to 9, which leaves the needle in sight from 9 to 15.
  p.drawLine(QPointF(8, 8), QPointF(8, 15));
  p.setBrush(QColor(200, 40, 40));
  p.drawEllipse(QPointF(8, 5), 4, 4);
  return QIcon(pixmap);
}

// ---- fixed rows ----

TFixedRows::TFixedRows(QTableView& iView, std::function<int()> iCount)
    : QWidget(&iView), FView(iView), FCount(std::move(iCount)) {
  // A child of the view itself and not of its viewport, because the copies also have to cover the
  // row header at the left.
  setObjectName("GridFixedRows");
  hide();
  connect(iView.verticalScrollBar(), &QScrollBar::valueChanged, this, &TFixedRows::Update);
  connect(iView.horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  connect(iView.horizontalHeader(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(iView.verticalHeader(), &QHeaderView::sectionResized, this, &TFixedRows::Update);
  iView.viewport()->installEventFilter(this);
}

bool TFixedRows::eventFilter(QObject* iObject, QEvent* iEvent) {
  // The filter sees the resize before the viewport has handled it, so the update waits for the
  // next turn of the event loop.
  if (iEvent->type() == QEvent::Resize) QTimer::singleShot(0, this, &TFixedRows::Update);
  return QWidget::eventFilter(iObject, iEvent);
}

// Lays the copies of the first rows over the top of the view as soon as row 0 has scrolled above
// it. The count asked for is cut to the model's rows. Moved goes out both when the copies are
// placed and when they are hidden, so that whatever sits below them can follow.
void TFixedRows::Update() {
  const QAbstractItemModel* model = FView.model();
  FShown = model ? std::min(FCount(), model->rowCount()) : 0;
  // Rows still in their place need no copies.
  if (FShown <= 0 || FView.rowViewportPosition(0) >= 0) {
    setVisible(false);
    emit Moved();
    return;
  }
  int height = 0;
  for (int r = 0; r < FShown; ++r) height += FView.rowHeight(r);
  const QRect port = FView.viewport()->geometry();
  const int header = FView.verticalHeader()->isVisible() ? FView.verticalHeader()->width() : 0;
  // Starts at the row header, left of the viewport: a viewport at x 41 with a header 40 wide puts
  // the copies at x 1. The height is capped, so many pinned rows cannot reach beyond the viewport.
  setGeometry(port.x() - header, port.y(), header + port.width(), std::min(height, port.height()));
  show();
  raise();
  update();
  emit Moved();
}

// Answers a cell in this widget's own coordinates; a negative column means the row's header cell.
// columnViewportPosition already counts the horizontal scrolling, so a column scrolled off to the
// left gets an x smaller than the header's width.
QRect TFixedRows::CellRect(int iRow, int iColumn) const {
  int y = 0;
  for (int r = 0; r < iRow; ++r) y += FView.rowHeight(r);
  const int header = FView.verticalHeader()->isVisible() ? FView.verticalHeader()->width() : 0;
  if (iColumn < 0) return QRect(0, y, header, FView.rowHeight(iRow));
  return QRect(header + FView.columnViewportPosition(iColumn), y, FView.columnWidth(iColumn), FView.rowHeight(iRow));
}

QString TFixedRows::Text(int iRow, int iColumn) const {
  return FView.model() ? FView.model()->index(iRow, iColumn).data().toString() : QString();
}

void TFixedRows::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const QAbstractItemModel* model = FView.model();
  if (!model) return;
  const int header = CellRect(0, -1).width();
  const QColor grid = palette().color(QPalette::Mid);
  for (int r = 0; r < FShown; ++r) {
    const QRect head = CellRect(r, -1);
    p.fillRect(head, palette().button());
    p.setPen(grid);
    p.drawRect(head.adjusted(0, 0, -1, -1));
    // The copies take the header's icon from the model, so a mark shown on a row's header appears
    // on its copy too.
    const QIcon icon = model->headerData(r, Qt::Vertical, Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull()) icon.paint(&p, QRect(head.x() + 2, head.y() + (head.height() - 16) / 2, 16, 16));
    p.setPen(palette().color(QPalette::ButtonText));
    // With an icon the text starts at 20, which clears the 16 pixels of the picture and its margin
    // of 2 on either side.
    p.drawText(head.adjusted(icon.isNull() ? 2 : 20, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               model->headerData(r, Qt::Vertical).toString());
    p.save();
    // Keeps the cells out of the header copies when the view is scrolled sideways; restore lifts
    // the clip again before the next row's header is drawn.
    p.setClipRect(QRect(header, 0, width() - header, height()));
    for (int c = 0; c < model->columnCount(); ++c) {
      if (FView.isColumnHidden(c)) continue;
      const QRect cell = CellRect(r, c);
      p.setPen(grid);
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      // A model may answer the alignment as Qt::Alignment or as a plain number, and both are
      // understood; with no answer the text goes left. Only the horizontal part is used, as the
      // text is always centred vertically.
      const QVariant align = model->index(r, c).data(Qt::TextAlignmentRole);
      const Qt::Alignment flags = align.metaType() == QMetaType::fromType<Qt::Alignment>()
                                      ? align.value<Qt::Alignment>()
                                      : Qt::Alignment(align.isValid() ? align.toInt() : int(Qt::AlignLeft));
      p.setPen(palette().color(QPalette::Text));
      p.drawText(cell.adjusted(3, 0, -3, 0), int((flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), Text(r, c));
    }
    p.restore();
  }
  // A firmer line under the copies parts them from the rows scrolling under them.
  p.setPen(QPen(palette().color(QPalette::Dark), 2));
  p.drawLine(0, height() - 1, width(), height() - 1);
}

// A click on a copied header cell asks to unpin that row and ends there; a click on the cells goes
// to the base class.
void TFixedRows::mousePressEvent(QMouseEvent* iEvent) {
  for (int r = 0; r < FShown; ++r)
    if (CellRect(r, -1).contains(iEvent->pos())) {
      emit Unpinned(r);
      return;
    }
  QWidget::mousePressEvent(iEvent);
}

// Offers the values of a column in a menu on its header. The values are fetched as the menu opens,
// so they match the data of that moment. The box serves as the context of the connection, which
// therefore ends with the box.
void OfferHeaderFilter(QHeaderView& iHeader, TFilterBox& iBox, std::function<QStringList(int)> iValues) {
  iHeader.setContextMenuPolicy(Qt::CustomContextMenu);
  if (iHeader.objectName().isEmpty()) iHeader.setObjectName("GridHeader");
  QObject::connect(&iHeader, &QHeaderView::customContextMenuRequested, &iBox,
                   [header = &iHeader, box = &iBox, values = std::move(iValues)](const QPoint& iAt) {
                     const int column = header->logicalIndexAt(iAt);
                     if (column < 0) return;
                     const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
                     QMenu menu(header);
                     QAction* all = menu.addAction("(" + LnStr("All") + ")");
                     all->setObjectName("MenuFilterAll");
                     QObject::connect(all, &QAction::triggered, box, &TFilterBox::Clear);
                     QStringList seen;
                     for (const QString& v : values(column)) {
                       // Each value is offered once, in the order first met; spellings that differ
                       // in case count as different values here.
                       if (seen.contains(v)) continue;
                       seen << v;
                       QAction* a = menu.addAction(v.isEmpty() ? "(" + LnStr("Empty") + ")" : v);
                       // The names count from 1, because the value has already been added to seen.
                       a->setObjectName("MenuFilterValue" + QString::number(seen.size()));
                       QObject::connect(a, &QAction::triggered, box,
                                        [box, column, caption, v] { box->SetFilter(column, caption, v); });
                     }
                     // exec returns only after the menu has closed, so the menu can live on the
                     // stack together with its actions.
                     menu.exec(header->mapToGlobal(iAt));
                   });
}

// Keys "b", "A", "B" give a header "A" counting 1, row 1, then a header "b" counting 2, row 0 and
// row 2. Headers and footers carry index -1, and the last flag tells a footer from a header.
// Within a group the rows keep their order.
std::vector<TGroupedRow> GroupRows(const QStringList& iKeys, const QSet<QString>& iCollapsed, bool iFooters) {
  // Keys in ascending order, any case; the first spelling met names the group.
  std::map<QString, std::vector<int>> groups;
  std::map<QString, QString> spelled;
  for (int i = 0; i < iKeys.size(); ++i) {
    const QString folded = iKeys[i].toCaseFolded();
    groups[folded].push_back(i);
    // emplace leaves an existing entry alone, which is what keeps the first spelling.
    spelled.emplace(folded, iKeys[i]);
  }
  std::vector<TGroupedRow> rows;
  for (const auto& [folded, items] : groups) {
    const QString key = spelled[folded];
    // iCollapsed is compared with the spelling that is shown, case included, and not with the
    // folded key.
    const bool expanded = !iCollapsed.contains(key);
    rows.push_back({-1, key, int(items.size()), expanded});
    // A collapsed group adds its header alone, with the full count but without rows or footer.
    if (!expanded) continue;
    for (int i : items) rows.push_back({i, key, 0, true});
    if (iFooters) rows.push_back({-1, key, int(items.size()), true, true});
  }
  return rows;
}

}  // namespace zelq::studio
