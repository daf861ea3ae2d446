#pragma once
// Catalogue entries that several windows, the printout and the comparison show alike. Texts of
// one feature only are named beside that feature.

namespace rq810::text {

// The radio's model name, also the title of the windows' frame.
constexpr int RadioSoftware = 16;
constexpr int NoticeTitle = 70;
constexpr int FileName = 85;
constexpr int Ready = 94;  // the status bar's notice panel at rest
constexpr int CloseButton = 747;

// The radio information window; the printout's radio table takes its labels.
constexpr int RadioInfoFrame = 183;
constexpr int ModelLabel = 184;
constexpr int RangeLabel = 185;
constexpr int SoftVersionLabel = 186;
constexpr int LastWriteLabel = 187;
constexpr int RadioInfoCaption = 300;

// The first item of a tone list.
constexpr int ToneOff = 191;

// The channel window's caption.
constexpr int ChannelInfo = 292;

// The MSK window and the channel fields beside it.
constexpr int MskCaption = 330;
constexpr int MskIdCode = 331;
constexpr int MskCallList = 333;
constexpr int MskMonitor = 334;
constexpr int MskBeep = 335;
constexpr int MskResetTime = 337;
constexpr int PttIdSort = 338;
constexpr int SpUnmute = 339;
constexpr int FirstSpUnmute = 340;  // QT/DQT, QT/DQT + Opt, QT/DQT - Opt
constexpr int MskCallListNone = 344;
constexpr int PttIdDtmf = 345;
constexpr int PttIdMsk = 347;
constexpr int Off = 349;
constexpr int On = 350;
constexpr int MskPreCarrier = 351;
constexpr int Minutes = 352;

}  // namespace rq810::text
