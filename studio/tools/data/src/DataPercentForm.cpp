/*
 * Shows chosen rows of a table as a line of vertical percent sliders and writes their positions
 * back on OK. LoadPercent copies names and values out of the table and builds the widgets of each
 * column, while Place alone sets the geometry that depends on the height. Until OK the table is
 * not touched, so Cancel needs no undo. The table is only pointed to and has to outlive the
 * dialog's use of it.
 */
#include "zelq/studio/DataPercentForm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "zelq/model/Language.h"
#include "zelq/properties/EditorHelpers.h"

namespace zelq::studio {

using model::LnStr;

namespace {

const char* const kClass = "TDataPercentForm";
// Columns are 80 wide with a gap of 8: column 2 starts at 8 + 88 * 2 = 184.
constexpr int kLeft = 8, kStep = 88, kWidth = 80;

// Tries the default locale first, then plain C notation. In a German locale "1,5" gives 1.5 and
// "1.500" gives 1500. Empty, unreadable or non-finite text gives 0.
double CellNumber(const QString& iText) {
  bool ok = false;
  double d = QLocale().toDouble(iText.trimmed(), &ok);
  if (!ok) d = iText.trimmed().toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0;
}

// Halves to even, as the value's text shows it.
long long Rounded(double iValue) { return std::llrint(iValue); }

}  // namespace

TDataPercentForm::TDataPercentForm(QWidget* iParent) : QDialog(iParent) {
  setObjectName("DataPercentForm");
  setWindowTitle(LnStr("Percent"));
  setAttribute(Qt::WA_DeleteOnClose);
  resize(400, 360);
  ScrollBox = new QScrollArea;
  ScrollBox->setObjectName("ScrollBox");
  // Place sizes the contents itself; a resizable widget would be resized by the scroll area
  // instead.
  ScrollBox->setWidgetResizable(false);
  auto* inner = new QWidget;
  inner->setObjectName("ScrollBoxContents");
  ScrollBox->setWidget(inner);
  // The viewport can change size without the form doing so, for instance when a scroll bar
  // appears.
  ScrollBox->viewport()->installEventFilter(this);
  ButtonOK = new QPushButton(LnStr("OK"));
  ButtonOK->setObjectName("ButtonOK");
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(LnStr("Cancel"));
  ButtonCancel->setObjectName("ButtonCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ScrollBox, 1);
  layout->addLayout(buttons);
  connect(ButtonOK, &QPushButton::clicked, this, &TDataPercentForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  inspector::LoadEditorPosition(inspector::hpStudioRules, *this, kClass);
}

void TDataPercentForm::done(int iResult) {
  // Saved before QDialog::done hides the window, as a hidden one is not saved.
  if (isVisible()) inspector::SaveEditorPosition(inspector::hpStudioRules, *this, kClass);
  QDialog::done(iResult);
}

void TDataPercentForm::LoadPercent(QTableWidget& iView, int iFieldColumn, bool iZero, const std::vector<int>& iRows,
                                   int iValueColumn) {
  FView = &iView;
  FValueColumn = iValueColumn;
  FZero = iZero;
  QWidget* inner = ScrollBox->widget();
  // A second load must delete the earlier widgets, which otherwise stay as children of the
  // contents.
  for (const TRecord& r : FRecords) {
    delete r.Label;
    delete r.Edit;
    delete r.TrackBar;
    qDeleteAll(r.Marks);
  }
  FRecords.clear();
  const QFontMetrics metrics(font());
  for (int row : iRows) {
    // The column on screen, separate from the table row kept in RecordIndex: rows 1 and 4 land in
    // columns 0 and 1.
    const int i = int(FRecords.size());
    TRecord r;
    r.RecordIndex = row;
    const QTableWidgetItem* field = iView.item(row, iFieldColumn);
    const QTableWidgetItem* value = iView.item(row, iValueColumn);
    r.Field = field ? field->text() : QString();
    r.Value = value ? CellNumber(value->text()) : 0;
    const int left = kLeft + kStep * i;
    r.Label = new QLabel(r.Field, inner);
    r.Label->setObjectName("Label" + QString::number(i));
    // A name too wide for the column is left-aligned, so its beginning stays readable.
    r.Label->setAlignment((metrics.horizontalAdvance(r.Field) < 79 ? Qt::AlignHCenter : Qt::AlignLeft) |
                          Qt::AlignVCenter);
    r.Label->setGeometry(left, 8, kWidth, 20);
    // Rounds for display, ties going to the even number: 2.5 shows "2 %" and 3.5 shows "4 %".
    r.Edit = new QLineEdit(QString::number(Rounded(r.Value)) + " %", inner);
    r.Edit->setObjectName("Edit" + QString::number(i));
    // Display only; the slider is the sole input.
    r.Edit->setEnabled(false);
    r.Edit->setAlignment(Qt::AlignCenter);
    r.Edit->setGeometry(left, 32, kWidth, 22);
    r.TrackBar = new QSlider(Qt::Vertical, inner);
    r.TrackBar->setObjectName("TrackBar" + QString::number(i));
    // Both ranges span 200 and centre on the neutral value, 0 or 100.
    r.TrackBar->setRange(FZero ? -100 : 0, FZero ? 100 : 200);
    r.TrackBar->setTickPosition(QSlider::TicksBothSides);
    r.TrackBar->setTickInterval(50);
    r.TrackBar->setPageStep(10);
    // A value beyond the range is shown as it is, while the slider stops at its end.
    r.TrackBar->setValue(int(std::clamp<long long>(Rounded(r.Value), r.TrackBar->minimum(), r.TrackBar->maximum())));
    // The lambda below outlives the local record, so it captures this pointer by value and not the
    // record.
    QLineEdit* edit = r.Edit;
    QSlider* bar = r.TrackBar;
    // The tick marks' values, every 50, beside the slider.
    for (int v = r.TrackBar->minimum(); v <= r.TrackBar->maximum(); v += 50) {
      auto* mark = new QLabel(QString::number(v), inner);
      mark->setObjectName(QString("Mark%1_%2").arg(i).arg(v));
      // Place reads the number back from here to find the mark's height.
      mark->setProperty("value", v);
      mark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      r.Marks.push_back(mark);
    }
    connect(bar, &QSlider::valueChanged, this, [this, edit](int iValue) {
      if (isVisible()) edit->setText(QString::number(iValue) + " %");
    });
    FRecords.push_back(r);
  }
  Place();
}

void TDataPercentForm::Place() {
  QWidget* inner = ScrollBox->widget();
  // Contents are as tall as the viewport, so vertical scrolling begins only below a height of 160.
  const int height = std::max(160, ScrollBox->viewport()->height());
  // Grows with the columns: three records need 8 + 88 * 3 = 272, and a narrower viewport scrolls
  // sideways.
  inner->resize(kLeft + kStep * int(FRecords.size()), height);
  for (const TRecord& r : FRecords) {
    // The 72 is the 56 above the slider plus 16 left free below it.
    const int barHeight = std::max(40, height - 72);
    // The slider takes the left part of its column, its values the right.
    r.TrackBar->setGeometry(r.Label->x(), 56, kWidth / 2, barHeight);
    QStyleOptionSlider option;
    option.initFrom(r.TrackBar);
    option.orientation = Qt::Vertical;
    // The handle's centre travels the slider's length less one handle, so the marks need the
    // handle's size from the style.
    const int handle = r.TrackBar->style()->pixelMetric(QStyle::PM_SliderLength, &option, r.TrackBar);
    for (QLabel* mark : r.Marks) {
      // The final true puts the maximum at the top. With range 0 to 200, a bar of 220 and a handle
      // of 20, mark 50 gets 150, and its label is centred at 56 + 150 + 10 = 216.
      const int at = QStyle::sliderPositionFromValue(r.TrackBar->minimum(), r.TrackBar->maximum(),
                                                     mark->property("value").toInt(), barHeight - handle, true);
      mark->setGeometry(r.Label->x() + kWidth / 2, 56 + at + handle / 2 - 8, kWidth / 2 - 4, 16);
    }
  }
}

bool TDataPercentForm::eventFilter(QObject* iObject, QEvent* iEvent) {
  // Only watches the resize; the event still goes on to the base class.
  if (iObject == ScrollBox->viewport() && iEvent->type() == QEvent::Resize) Place();
  return QDialog::eventFilter(iObject, iEvent);
}

void TDataPercentForm::resizeEvent(QResizeEvent* iEvent) {
  QDialog::resizeEvent(iEvent);
  Place();
}

void TDataPercentForm::ButtonOKClick() {
  // Without a LoadPercent call there is no table, and OK just closes the dialog.
  if (FView)
    for (const TRecord& r : FRecords)
      if (QTableWidgetItem* value = FView->item(r.RecordIndex, FValueColumn))
        value->setText(QLocale().toString(r.TrackBar->value()));
  accept();
}

}  // namespace zelq::studio
