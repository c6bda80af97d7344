#pragma once
// The percent dialog TDataPercentForm ("Percent"): one vertical slider a chosen row of a field
// grid, side by side in a scroll box, from 0 to 200 (signed: -100 to 100); OK writes every
// slider's position into its row's value cell. Modal. User-interface thread only.
#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QTableWidget;

namespace zelq::studio {

class TDataPercentForm : public QDialog {
  Q_OBJECT
public:
  struct TRecord {
    int RecordIndex = -1;
    QString Field;
    double Value = 0;
    QSlider* TrackBar = nullptr;
    QLineEdit* Edit = nullptr;
    QLabel* Label = nullptr;
    std::vector<QLabel*> Marks;  // the tick marks' values
  };
  explicit TDataPercentForm(QWidget* iParent = nullptr);
  void LoadPercent(QTableWidget& iView, int iFieldColumn, bool iZero, const std::vector<int>& iRows, int iValueColumn);
  const std::vector<TRecord>& Records() const { return FRecords; }
  void ButtonOKClick();

  QScrollArea* ScrollBox = nullptr;
  QPushButton *ButtonOK = nullptr, *ButtonCancel = nullptr;

protected:
  void resizeEvent(QResizeEvent* iEvent) override;
  bool eventFilter(QObject* iObject, QEvent* iEvent) override;
  void done(int iResult) override;

private:
  void Place();
  QTableWidget* FView = nullptr;
  int FValueColumn = -1;
  bool FZero = false;
  std::vector<TRecord> FRecords;
};

}  // namespace zelq::studio
