/*
 * Builds the designed form and gives its captions keyboard mnemonics; the form has no other
 * behaviour.
 */
#include "about/ui/frmEmbedInfo.h"

#include "text/ui/mnemonics.h"
#include "ui_frmEmbedInfo.h"

namespace rq810 {

frmEmbedInfo::frmEmbedInfo(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::frmEmbedInfo>()) {
    ui_->setupUi(this);
    assignMnemonics(this);
}

frmEmbedInfo::~frmEmbedInfo() = default;

}  // namespace rq810
