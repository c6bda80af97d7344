#pragma once
// The programs' picture lists. Every index that code and rows name (a menu entry's picture, a
// tree node's image, a component kind's Image) shows a Breeze icon compiled into the program's
// resources when it is built (common/widgets/pictures/<List>.txt maps the indexes to icons), so
// the desktop's icon theme does not matter. The studio's Black look takes the dark set of the
// same icons. User-interface thread only.
#include <QIcon>
#include <QStyledItemDelegate>
#include <vector>

namespace zelq::widgets {

enum TPictureList { plStudioMenus, plPresenterMenus };

// The picture of that index in the set in use; a null icon for an index the list does not hold
// (-1 included).
QIcon Picture(TPictureList iList, int iIndex);
// The Breeze icon behind an index ("actions/edit-undo"), empty when none.
QString PictureName(TPictureList iList, int iIndex);
// Every index the list holds, ascending.
std::vector<int> PictureIndexes(TPictureList iList);
// The picture of a tool bar's command by the last word of its name ("MenuColumnsNew": New; the
// words of pictures/ToolButtons.txt), null when no word fits.
QIcon CommandPicture(const QString& iName);
// Every command of iForm's tool bars (their actions and tool buttons) that shows no picture gets
// the one its name calls for; a bar that showed texts only shows them beside the pictures.
void AssignFormImages(QWidget* iForm);
// From now on every tool bar of the program is given its pictures when it is shown.
void AssignToolBarImagesOnShow();

// The dark set (light strokes for a dark look) from now on; icons handed out before keep theirs.
void SetDarkPictures(bool iDark);
bool DarkPictures();

// Shows, beside an item's text, the picture whose index the model gives in iRole.
class TPictureDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TPictureDelegate(TPictureList iList, int iRole, QObject* iParent);

protected:
  void initStyleOption(QStyleOptionViewItem* ioOption, const QModelIndex& iIndex) const override;

private:
  TPictureList FList;
  int FRole;
};

}  // namespace zelq::widgets
