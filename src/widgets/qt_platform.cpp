/*
 * Answers the core's message-box, file-dialog and locale questions with Qt. Each core enum value
 * maps to a Qt standard button or icon, and each dialog's result comes back as a core answer or a
 * UTF-8 string, with an empty string for a cancelled dialog. Every dialog opens over the parent
 * widget set on its adapter.
 */
#include "widgets/qt_platform.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

namespace rq810 {

namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::SaveDiscardCancel:
            return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enum's cases, and the box then offers Ok alone.
    return QMessageBox::Ok;
}

// The buttons whose captions the caller may give, in the order of their kind.
QList<QMessageBox::StandardButton> captionedButtons(MsgButtons buttons) {
    // Only this kind takes caller captions, so for every other kind the caption list is ignored.
    if (buttons == MsgButtons::SaveDiscardCancel) {
        return {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel};
    }
    return {};
}

}  // namespace

MsgAnswer QtMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon,
                               MsgButtons buttons) {
    return ask(title, text, icon, buttons, {});
}

MsgAnswer QtMessageBoxes::ask(const std::string& title, const std::string& text, MsgIcon icon,
                              MsgButtons buttons, const std::vector<std::string>& captions) {
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    box.setStandardButtons(standardButtons(buttons));
    const QList<QMessageBox::StandardButton> named = captionedButtons(buttons);
    // Captions pair with named by position. An empty caption keeps Qt's own text, and captions
    // beyond the named buttons are dropped. Example: {"", "Don't save"} keeps Save's text and
    // relabels Discard.
    for (qsizetype i = 0; i < named.size() && i < static_cast<qsizetype>(captions.size()); ++i) {
        if (!captions[static_cast<std::size_t>(i)].empty()) {
            box.button(named[i])->setText(
                QString::fromStdString(captions[static_cast<std::size_t>(i)]));
        }
    }
    // Ok has no case of its own, so it leaves through the default branch as MsgAnswer::Ok.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        case QMessageBox::Cancel:
            return MsgAnswer::Cancel;
        case QMessageBox::Save:
            return MsgAnswer::Save;
        case QMessageBox::Discard:
            return MsgAnswer::Discard;
        default:
            // Closing the box by its title bar answers its escape button.
            return buttons == MsgButtons::SaveDiscardCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    }
}

QString qtFilter(const std::string& classicFilter) {
    QStringList parts = QString::fromStdString(classicFilter).split('|');
    QStringList filters;
    // The classic filter alternates description and pattern, and a trailing description without a
    // pattern is dropped. Example: "Logs|*.log|All|*.*" becomes "Logs (*.log);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // "Data File(*.dat)" names its pattern already: once is enough.
        filters << (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')'))
                        ? description
                        : QStringLiteral("%1 (%2)").arg(description, pattern));
    }
    return filters.join(QStringLiteral(";;"));
}

std::string QtFileDialogs::openFileName(const FileDialogRequest& request) {
    // Qt returns an empty string when the user cancels, and the caller gets an empty std::string.
    return QFileDialog::getOpenFileName(parent_, {}, QString::fromStdString(request.initialPath),
                                        qtFilter(request.filter))
        .toStdString();
}

std::string QtFileDialogs::saveFileName(const FileDialogRequest& request) {
    QFileDialog dialog(parent_, {}, QString::fromStdString(request.initialPath),
                       qtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix only when the typed name has none.
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

int QtLocaleSource::localeId() const {
    const QLocale locale = QLocale::system();
    // Traditional script, Taiwan or Hong Kong gives 1028, and any other Chinese gives 2052.
    if (locale.language() == QLocale::Chinese) {
        const bool traditional = locale.script() == QLocale::TraditionalChineseScript ||
                                 locale.territory() == QLocale::Taiwan ||
                                 locale.territory() == QLocale::HongKong;
        return traditional ? 1028 : 2052;
    }
    if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates) {
        return 1033;
    }
    // Every other language gives 0, English outside the United States included.
    return 0;
}

void DelayNms(int ms) {
    if (ms <= 0) {
        return;
    }
    // A local event loop that a single-shot timer ends, so the call returns after about ms
    // milliseconds while events go on being handled.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace rq810
