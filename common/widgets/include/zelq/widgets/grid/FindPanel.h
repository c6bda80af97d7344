#pragma once
// The find panel of the grids ("FindPanel"): a close button ("FindClose"), an editable drop-down
// of the recent searches ("FindEdit", the newest first, at most RecentCount, none twice), and
// the buttons "FindButton" and "FindClearButton", each of which a grid may leave out. What is
// typed is found after a delay; Find, Clear and SetText find at once. Finding is the grid's
// business: the panel only says which text to find (Applied) and keeps the recent searches.
// User-interface thread only.
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QPushButton;
class QToolButton;

namespace zelq::widgets {

class TFindPanel : public QWidget {
  Q_OBJECT
public:
  explicit TFindPanel(QWidget* iParent = nullptr);
  void SetButtons(bool iFind, bool iClear);
  void SetDelay(int iMilliseconds) { FDelay = iMilliseconds; }
  void SetRecentCount(int iCount);
  // The text to find: what was typed last, found already or still waiting for the delay.
  QString Text() const { return FText; }
  // Found at once and kept among the recent searches (empty: nothing is found).
  void SetText(const QString& iText);
  // A typed text still waiting for the delay found now; false when none was waiting.
  bool ApplyPending();
  QStringList Recent() const { return FRecent; }
  QComboBox* Edit() const { return FEdit; }

signals:
  // The text to find changed and is to be applied now.
  void Applied(const QString& iText);
  // The close button was clicked (after the text was cleared).
  void CloseClicked();

private:
  void Apply();
  void AddRecent(const QString& iText);
  QComboBox* FEdit;
  QPushButton *FFind, *FClear;
  QTimer FTimer;
  QString FText;
  QStringList FRecent;
  int FDelay = 300, FRecentCount = 20;
  bool FFilling = false;
};

}  // namespace zelq::widgets
