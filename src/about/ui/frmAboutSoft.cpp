/*
 * Shows the About box. The constructor builds the designed form, sets its base and footer fonts,
 * wires OK to close, and then runs Form_Load. Form_Load calls InitFace, which replaces the
 * captions with language texts when aboutTexts gives any and then applies the face font family.
 * Each step runs inside guard with the workspace log and a label naming the form and the step.
 */
#include "about/ui/frmAboutSoft.h"

#include <QLabel>
#include <QPushButton>

#include "about/about_texts.h"
#include "text/ui/face_font.h"
#include "text/ui/mnemonics.h"
#include "ui_frmAboutSoft.h"

namespace rq810 {

namespace {
constexpr qreal BasePointSize = 9.75;
constexpr qreal FootPointSize = 9;
constexpr qreal TitlePointSize = 14;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

// The window has a fixed-size hint, a title and a close button, and nothing else.
frmAboutSoft::frmAboutSoft(Workspace& ws, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmAboutSoft>()),
      ws_(ws) {
    ui_->setupUi(this);
    // The designed fonts; the designed captions are Chinese, so the family must draw it.
    QFont base = font();
    base.setFamily(faceFontFamily(QStringLiteral("MS Sans Serif")));
    base.setPointSizeF(BasePointSize);
    setFont(base);
    QFont foot = base;
    // The footer font is copied from base, so it keeps the base size until its own size is set;
    // its family has to draw the Chinese captions.
    foot.setFamily(faceFontFamily(QStringLiteral("宋体")));
    foot.setPointSizeF(FootPointSize);
    ui_->lblDescription->setFont(foot);
    ui_->lblRights->setFont(foot);

    connect(ui_->cmdOK, &QPushButton::clicked, this,
            [this] { guard(ws_.log, "frmAboutSoft->cmdOK_Click:", [&] { close(); }); });
    // Runs last because InitFace copies each widget's current font and swaps only its family, so
    // the fonts set above must already be in place.
    Form_Load();
}

frmAboutSoft::~frmAboutSoft() = default;

// The fixed size is taken after InitFace so that the size hint reflects the new captions and
// fonts.
void frmAboutSoft::Form_Load() {
    guard(ws_.log, "frmAboutSoft->Form_Load:", [&] { InitFace(); });
    // Never smaller than designed, and large enough for the captions of the language.
    setFixedSize(size().expandedTo(sizeHint()));
}

void frmAboutSoft::InitFace() {
    guard(ws_.log, "frmAboutSoft->InitFace:", [&] {
        // With no texts, which is the Traditional Chinese case, every designed caption stays,
        // lblDescription included.
        if (const std::optional<AboutTexts> texts = aboutTexts(ws_)) {
            setWindowTitle(qs(texts->windowTitle));
            ui_->lblTitle->setText(qs(texts->title));
            ui_->cmdOK->setText(qs(texts->ok));
            ui_->lblUseRange->setText(qs(texts->useRange));
            ui_->lblVersion->setText(qs(texts->version));
            ui_->lblRelease->setText(qs(texts->release));
            // The maker's sentence is a designed caption, shown only where nothing replaces it.
            ui_->lblDescription->clear();
        }
        // Runs after the captions are set, so the mnemonics come from the final texts.
        assignMnemonics(this);
        ui_->lblRights->setVisible(true);
        const QFont face = faceFont(ws_.FaceFontName, ws_.LanguageCode);
        for (QWidget* w :
             {static_cast<QWidget*>(ui_->lblTitle), static_cast<QWidget*>(ui_->cmdOK),
              static_cast<QWidget*>(ui_->lblUseRange), static_cast<QWidget*>(ui_->lblVersion),
              static_cast<QWidget*>(ui_->lblRelease), static_cast<QWidget*>(ui_->lblDescription),
              static_cast<QWidget*>(ui_->lblRights)}) {
            // Keeps each widget's size and weight and takes only the family from the face font;
            // the title then gets its own point size.
            QFont f = w->font();
            f.setFamily(face.family());
            w->setFont(f);
        }
        QFont title = ui_->lblTitle->font();
        title.setPointSizeF(TitlePointSize);
        ui_->lblTitle->setFont(title);
    });
}

}  // namespace rq810
