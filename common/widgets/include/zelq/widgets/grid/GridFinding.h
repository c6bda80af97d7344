#pragma once
// The grid kit's finding and filtering controls, shared by the views that show rows (the banded
// table view, the data tree): the find panel (an editable drop-down of recent searches, applied
// after a short delay or at once by Enter or its Find button; Escape clears it, Close or Escape
// on nothing closes it), the filter box
// (the active filter's text and a button that clears it), the column filter pop-up (the
// distinct values of a column as check boxes, and the column's recent choices) and the funnel
// button a header draws for it. They only tell what the user chose; the view decides what it
// means. Nothing here sends a request.
//
// Controls, by objectName: "FindPanel" ("FindEdit", "FindButton", "FindClearButton",
// "FindClose"), "FilterBox" ("FilterBoxText", "FilterBoxClear"), "ColumnFilterPopup"
// ("ColumnFilterRecent", "ColumnFilterValues", "ColumnFilterOK", "ColumnFilterCancel").
// User-interface thread only.
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QComboBox;
class QHeaderView;
class QLabel;
class QPainter;
class QPushButton;

namespace zelq::widgets {

// The text put first in a list of recent entries (once; at most iCount kept).
void AddRecent(QStringList& ioList, const QString& iText, int iCount);
// How the filter box shows one column's chosen values: "[C] = 'v'" or "[C] in ('a', 'b')".
QString ChosenValuesText(const QString& iCaption, const QStringList& iValues);

class TFindPanel : public QWidget {
  Q_OBJECT
public:
  explicit TFindPanel(QWidget* iParent);
  void SetButtons(bool iFind, bool iClear);
  void SetRecentCount(int iCount) { FRecentCount = iCount; }
  void SetDelay(int iMilliseconds) { FDelay = iMilliseconds; }
  // The text searched for; setting it applies it at once (Found is not emitted).
  QString Text() const { return FText; }
  void SetText(const QString& iText);
  QStringList Recent() const { return FRecent; }
  // The typed text applied now when it waits for its delay.
  void ApplyPending();
  QComboBox* Edit() const { return FEdit; }

signals:
  // The text to search for changed (after the delay, Enter, Find, Clear or Escape).
  void Found(const QString& iText);
  // Close, or Escape on an empty text.
  void Closed();

protected:
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;

private:
  void Apply(const QString& iText);
  void Remember(const QString& iText);
  QComboBox* FEdit;
  QPushButton *FFind, *FClear;
  QString FText;
  QStringList FRecent;
  QTimer FTimer;
  int FRecentCount = 20, FDelay = 300;
  bool FFilling = false;
};

class TFilterBox : public QWidget {
  Q_OBJECT
public:
  explicit TFilterBox(QWidget* iParent);
  // The filter's text; the box shows only while there is one, unless iAlways.
  void SetText(const QString& iText, bool iOn, bool iAlways = false);
  QString Text() const;

signals:
  void Cleared();

private:
  QLabel* FText;
};

// The pop-up of a header section's column filter, placed under the section: the distinct
// values with the chosen ones checked (an empty value shows as "(Blanks)"), and above them the
// column's recent choices (each a list joined by ", "), a click on which chooses it again. OK
// or a recent choice hands the chosen values to iChosen (none chosen: no filter).
QWidget* ShowColumnFilterPopup(QWidget* iParent, QHeaderView& iHeader, int iSection, const QStringList& iValues,
                               const QStringList& iChosen, const QStringList& iRecent,
                               std::function<void(const QStringList&)> iOnChosen);

// The column filter's button at the right end of a header section (iTop, iHeight: the part
// of the header the captions use), and its funnel, filled while the column filters.
QRect FilterButtonRect(const QHeaderView& iHeader, int iSection, int iTop, int iHeight);
void PaintFilterButton(QPainter& iPainter, const QRect& iButton, bool iActive);

}  // namespace zelq::widgets
