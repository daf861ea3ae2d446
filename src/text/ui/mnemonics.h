#pragma once
// Mnemonics are added where a text becomes a control's caption: the text tables keep their plain
// texts, so printouts and messages show no '&'. A label that names a control gets it as its buddy
// and a mnemonic that reaches it; every check box, option button and push button gets one of its
// own. Controls seen at once (outside the tabs, or on one tab page) never share a letter, and no
// window but a dialog takes a letter of the main menu.

#include <QChar>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace rq810 {

// The letters of the main menu bar's menus (File, Edit, Program, Settings, About) in both
// languages.
inline constexpr char MainMenuLetters[] = "FEPSA";

// The letter after a single '&' in caption, upper case; a null QChar when it has none.
QChar mnemonicLetter(const QString& caption);

// caption as the text tables hold it: no mnemonic marker, no appended "(&X)".
QString withoutMnemonic(const QString& caption);

// caption with letter as its mnemonic: in place for a Latin caption ("&Save"), appended for a
// Chinese one ("保存(&S)").
QString withMnemonic(const QString& caption, QChar letter);

// Keeps button's caption without a letter: one of a row of look-alike captions ("COM1" to
// "COM16"), which letters could tell apart only by stray ones. The arrow keys move among them.
void keepPlainCaption(QAbstractButton* button);
bool keepsPlainCaption(const QWidget* control);

// The control a label names: the focusable widget to its right in its grid or row; nullptr when
// it names none.
QWidget* namedControl(const QLabel* label);

// Links every label of window that names a control to it and gives labels, buttons and the titles
// of tab pages their mnemonics as above, and keeps its Tab order to its layout
// (text/ui/tab_order.h). Ctrl+PgDn and Ctrl+PgUp turn its tab pages, and option buttons whose
// parent also holds deeper ones are grouped, so a press of the selected one keeps it. Run after
// the window's captions are set; running it again keeps them.
void assignMnemonics(QWidget* window);

}  // namespace rq810
