/*
 * Provides the searching and filtering controls around a grid: a find panel, a box showing the
 * filter's text, a pop-up for choosing a column's values, and the button that is painted in a
 * header. The find panel holds the last text it reported in FText and emits Found only when Apply
 * brings a different one, whether that comes from the timer, a key, a button or the list. The
 * pop-up hands its choice to a callback and deletes itself.
 */
#include "zelq/widgets/grid/GridFinding.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "zelq/model/Language.h"
#include "zelq/widgets/Pictures.h"

namespace zelq::widgets {

// Keeps the newest first, without duplicates and within iCount. With a limit of 2, adding "a" to
// b, a gives a, b, and adding "c" then gives c, a. A limit of 0 or less empties the list.
void AddRecent(QStringList& ioList, const QString& iText, int iCount) {
  if (iText.isEmpty()) return;
  ioList.removeAll(iText);
  ioList.prepend(iText);
  while (ioList.size() > std::max(0, iCount)) ioList.removeLast();
}

// One value reads [Type] = 'A', several read [Type] in ('A', 'B'), and none gives an empty text,
// which the filter box can take as a reason to hide.
QString ChosenValuesText(const QString& iCaption, const QStringList& iValues) {
  if (iValues.isEmpty()) return {};
  QStringList quoted;
  for (const QString& v : iValues) quoted << "'" + v + "'";
  const QString caption = "[" + iCaption + "]";
  return iValues.size() == 1 ? caption + " = " + quoted[0] : caption + " in (" + quoted.join(", ") + ")";
}

namespace {

QToolButton* SmallButton(QWidget* iParent, const char* iName, int iPicture, const char* iTip) {
  auto* b = new QToolButton(iParent);
  b->setObjectName(iName);
  b->setIcon(Picture(plStudioMenus, iPicture));
  b->setToolTip(model::LnStr(iTip));
  // The button shows a picture alone, so its tip also serves as the name for screen readers.
  b->setAccessibleName(model::LnStr(iTip));
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// ---- the find panel ----

TFindPanel::TFindPanel(QWidget* iParent) : QWidget(iParent) {
  setObjectName("FindPanel");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(6, 3, 6, 3);
  QToolButton* close = SmallButton(this, "FindClose", 19, "Close");
  FEdit = new QComboBox(this);
  FEdit->setObjectName("FindEdit");
  FEdit->setEditable(true);
  FEdit->setInsertPolicy(QComboBox::NoInsert);
  FEdit->lineEdit()->setPlaceholderText(model::LnStr("Enter text to search..."));
  FEdit->setMinimumWidth(220);
  FEdit->model()->setHeaderData(0, Qt::Horizontal, model::LnStr("Find"));
  FFind = new QPushButton(model::LnStr("Find"), this);
  FFind->setObjectName("FindButton");
  FClear = new QPushButton(model::LnStr("Clear"), this);
  FClear->setObjectName("FindClearButton");
  l->addWidget(close);
  l->addWidget(FEdit, 1);
  l->addWidget(FFind);
  l->addWidget(FClear);
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, [this] { Apply(FEdit->currentText()); });
  // SetText reports nothing, so the empty search is emitted by hand, and before Closed, so that
  // the rows are shown again by the time the panel goes.
  connect(close, &QToolButton::clicked, this, [this] {
    SetText({});
    emit Found({});
    emit Closed();
  });
  connect(FFind, &QPushButton::clicked, this, [this] { Apply(FEdit->currentText()); });
  connect(FClear, &QPushButton::clicked, this, [this] { Apply({}); });
  connect(FEdit, &QComboBox::editTextChanged, this, [this](const QString&) {
    // Changes made by the panel itself must not start the delay, or refilling the list would set
    // off a search.
    if (!FFilling) FTimer.start(FDelay);
  });
  connect(FEdit->lineEdit(), &QLineEdit::returnPressed, this, [this] { Apply(FEdit->currentText()); });
  // A recent search picked from the list applies at once.
  connect(FEdit, &QComboBox::textActivated, this, [this](const QString& iText) { Apply(iText); });
  // The filter sees Escape before the line edit does.
  FEdit->lineEdit()->installEventFilter(this);
}

bool TFindPanel::eventFilter(QObject* iObject, QEvent* iEvent) {
  // Escape clears the text, and closes the panel once it is empty.
  if (iObject == FEdit->lineEdit() && iEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(iEvent)->key() == Qt::Key_Escape) {
    // Both texts are checked because they can differ while the timer runs: with the edit just
    // emptied but "abc" still in force, Escape first applies the empty text, and the next one
    // closes.
    if (FEdit->currentText().isEmpty() && FText.isEmpty()) {
      emit Closed();
    } else {
      Apply({});
    }
    // The key ends here, so a dialog around the panel does not close on the same Escape.
    return true;
  }
  return QWidget::eventFilter(iObject, iEvent);
}

void TFindPanel::SetButtons(bool iFind, bool iClear) {
  FFind->setVisible(iFind);
  FClear->setVisible(iClear);
}

// Refills the drop-down from the recent list. Clearing the combo box also wipes its edit, so the
// text shown is put back, all under FFilling.
void TFindPanel::Remember(const QString& iText) {
  AddRecent(FRecent, iText.trimmed(), FRecentCount);
  FFilling = true;
  const QString shown = FEdit->currentText();
  FEdit->clear();
  FEdit->addItems(FRecent);
  FEdit->setEditText(shown);
  FFilling = false;
}

// Sets the text from outside without emitting Found: the caller is taken to know it already. A
// pending delay is dropped, since it would apply over the new text.
void TFindPanel::SetText(const QString& iText) {
  FTimer.stop();
  FText = iText;
  FFilling = true;
  FEdit->setEditText(iText);
  FFilling = false;
  Remember(iText);
}

// The common end of all the ways to search. The text is remembered even when it has not changed,
// but Found goes out only for a new one, so pressing Enter twice searches once.
void TFindPanel::Apply(const QString& iText) {
  FTimer.stop();
  if (FEdit->currentText() != iText) {
    FFilling = true;
    FEdit->setEditText(iText);
    FFilling = false;
  }
  Remember(iText);
  if (iText == FText) return;
  // Stored before the signal, so that a listener which calls back into Apply with the same text
  // stops at the test above.
  FText = iText;
  emit Found(iText);
}

// Brings a search still waiting for its delay into force now; does nothing when none is waiting.
void TFindPanel::ApplyPending() {
  if (FTimer.isActive()) Apply(FEdit->currentText());
}

// ---- the filter box ----

TFilterBox::TFilterBox(QWidget* iParent) : QWidget(iParent) {
  setObjectName("FilterBox");
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(6, 2, 6, 2);
  QToolButton* clear = SmallButton(this, "FilterBoxClear", 5, "Clear Filter");
  FText = new QLabel(this);
  FText->setObjectName("FilterBoxText");
  l->addWidget(clear);
  l->addWidget(FText, 1);
  connect(clear, &QToolButton::clicked, this, &TFilterBox::Cleared);
}

// The box shows only while iOn holds, and then for a text or, with iAlways, even for an empty one.
void TFilterBox::SetText(const QString& iText, bool iOn, bool iAlways) {
  FText->setText(iText);
  setVisible(iOn && (iAlways || !iText.isEmpty()));
}

QString TFilterBox::Text() const { return FText->text(); }

// ---- the column filter pop-up ----

QWidget* ShowColumnFilterPopup(QWidget* iParent, QHeaderView& iHeader, int iSection, const QStringList& iValues,
                               const QStringList& iChosen, const QStringList& iRecent,
                               std::function<void(const QStringList&)> iOnChosen) {
  // The pop-up deletes itself once closed, so the pointer returned must not be used after that.
  // Being a Qt popup, it also closes on a click outside, in which case the callback is not called.
  auto* popup = new QFrame(iParent, Qt::Popup);
  popup->setObjectName("ColumnFilterPopup");
  popup->setAttribute(Qt::WA_DeleteOnClose);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* recent = new QListWidget(popup);
  recent->setObjectName("ColumnFilterRecent");
  recent->addItems(iRecent);
  recent->setVisible(recent->count() > 0);
  recent->setMaximumHeight(90);
  layout->addWidget(recent);
  auto* values = new QListWidget(popup);
  values->setObjectName("ColumnFilterValues");
  for (const QString& v : iValues) {
    // An empty value gets a readable caption, and the true value is kept under UserRole, from
    // which the choice is read back.
    auto* item = new QListWidgetItem(v.isEmpty() ? model::LnStr("(Blanks)") : v, values);
    item->setData(Qt::UserRole, v);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Setting a check state is also what makes the box appear. Case is ignored: a chosen "ab"
    // checks "AB".
    item->setCheckState(iChosen.contains(v, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(values, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, popup);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ColumnFilterOK");
  buttons->button(QDialogButtonBox::Ok)->setText(model::LnStr("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("ColumnFilterCancel");
  buttons->button(QDialogButtonBox::Cancel)->setText(model::LnStr("Cancel"));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, popup, &QWidget::close);
  QObject::connect(buttons, &QDialogButtonBox::accepted, popup, [popup, values, iOnChosen] {
    // The choice is read before closing. With nothing checked the callback still runs, with an
    // empty list; Cancel does not call it at all.
    QStringList chosen;
    for (int i = 0; i < values->count(); ++i)
      if (values->item(i)->checkState() == Qt::Checked) chosen << values->item(i)->data(Qt::UserRole).toString();
    // Closing first means the callback may open a window of its own without the pop-up in the way.
    // The deletion is deferred to the event loop, so the captured callback is still there for the
    // next line.
    popup->close();
    iOnChosen(chosen);
  });
  QObject::connect(recent, &QListWidget::itemClicked, popup, [popup, iOnChosen](QListWidgetItem* iItem) {
    const QStringList again = iItem->text().split(", ");
    popup->close();
    iOnChosen(again);
  });
  const int x = iHeader.sectionViewportPosition(iSection);
  // As wide as its column but at least 200 pixels, and placed right under the header at the
  // column's left edge.
  popup->resize(std::max(200, iHeader.sectionSize(iSection)), 300);
  popup->move(iHeader.viewport()->mapToGlobal(QPoint(x, iHeader.height())));
  popup->show();
  return popup;
}

// A square of 10 pixels, 4 from the section's right edge and centred in the given height. A
// section at 100, 80 wide, with top 0 and height 30 gives x = 166 and y = 10.
QRect FilterButtonRect(const QHeaderView& iHeader, int iSection, int iTop, int iHeight) {
  const int x = iHeader.sectionViewportPosition(iSection), w = iHeader.sectionSize(iSection);
  return QRect(x + w - 14, iTop + (iHeight - 10) / 2, 10, 10);
}

void PaintFilterButton(QPainter& p, const QRect& b, bool iActive) {
  // The outline runs along the full top edge, narrows to the centre and goes down as a stem two
  // pixels across.
  QPolygon funnel;
  funnel << b.topLeft() << b.topRight() << QPoint(b.center().x() + 1, b.center().y())
         << QPoint(b.center().x() + 1, b.bottom()) << QPoint(b.center().x() - 1, b.bottom())
         << QPoint(b.center().x() - 1, b.center().y());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.setBrush(iActive ? QColor(0x20, 0x60, 0xC0) : Qt::NoBrush);
  p.drawPolygon(funnel);
  p.restore();
}

}  // namespace zelq::widgets
