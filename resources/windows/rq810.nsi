; The installer of rq810 for 64-bit Windows, made by scripts/package-windows.sh:
;   makensis -DVERSION=1.6.0 -DFILES=files.nsh -DREMOVE=remove.nsh -DOUTFILE=setup.exe
;            -DICON=rq810.ico rq810.nsi
; FILES puts each file of the staged copy in place; REMOVE deletes each, then its folders.
; The programs go under Program Files with the marker that makes them keep settings and data with
; each user (%APPDATA%\rq810, Documents\rq810), a Start-menu entry and an uninstaller; .dat files
; are opened with rq810 only when asked. The uninstaller removes what the installer put there and
; nothing of the user's. /S installs and uninstalls silently.
; A 64-bit installer, as the programs are: wine64 and 64-bit Windows run it without 32-bit parts.
Target amd64-unicode
!include "MUI2.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\rq810"
!define OWN "Software\rq810"
!define CLASS "rq810.DataFile"
!define UNINSTALLER "rq810-uninstall.exe"

Name "rq810 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\rq810"
InstallDirRegKey HKLM "${OWN}" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\rq810.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

Section "rq810" SecProgram
    SectionIn RO
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    ; Installed, not portable: settings and Data go with each user.
    FileOpen $0 "$INSTDIR\rq810.installed" w
    FileWrite $0 "Installed by the rq810 ${VERSION} installer.$\r$\n"
    FileClose $0
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateDirectory "$SMPROGRAMS\rq810"
    CreateShortcut "$SMPROGRAMS\rq810\rq810.lnk" "$INSTDIR\rq810.exe"
    WriteRegStr HKLM "${OWN}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "DisplayName" "rq810"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "rq810 developers"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\rq810.exe,0"
    WriteRegStr HKLM "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

; Off unless chosen: .dat is a common extension, and another program may own it.
Section /o "Open .dat files with rq810" SecAssociate
    ReadRegStr $0 HKLM "Software\Classes\.dat" ""
    StrCmp $0 "${CLASS}" +2
    WriteRegStr HKLM "${OWN}" "PreviousDatClass" "$0"
    WriteRegStr HKLM "Software\Classes\.dat" "" "${CLASS}"
    WriteRegStr HKLM "Software\Classes\.dat\OpenWithProgids" "${CLASS}" ""
    WriteRegStr HKLM "Software\Classes\${CLASS}" "" "rq810 data file"
    WriteRegStr HKLM "Software\Classes\${CLASS}\DefaultIcon" "" "$INSTDIR\rq810.exe,0"
    WriteRegStr HKLM "Software\Classes\${CLASS}\shell\open\command" "" '"$INSTDIR\rq810.exe" "%1"'
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\rq810\rq810.lnk"
    RMDir "$SMPROGRAMS\rq810"
    ; Only the installer's own files: a folder the user chose may hold others.
    !include "${REMOVE}"
    Delete "$INSTDIR\rq810.installed"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ReadRegStr $0 HKLM "Software\Classes\.dat" ""
    StrCmp $0 "${CLASS}" 0 associationDone
    ReadRegStr $1 HKLM "${OWN}" "PreviousDatClass"
    StrCmp $1 "" 0 +3
    DeleteRegValue HKLM "Software\Classes\.dat" ""
    Goto associationDone
    WriteRegStr HKLM "Software\Classes\.dat" "" "$1"
associationDone:
    DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "${CLASS}"
    DeleteRegKey HKLM "Software\Classes\${CLASS}"
    DeleteRegKey HKLM "${OWN}"
    DeleteRegKey HKLM "${KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
