; Mivor's installer for Windows, for every account of the computer.
; scripts/windows defines:
;   VERSION   the program's version
;   SOURCE    the folder to install, as the zip holds it
;   FICHIERS  a list of Delete and RMDir lines naming that folder's content
;   ICONE     the program's icon
;   SORTIE    the installer to write
; "setup.exe /S" installs without a question; "/D=C:\Dossier" last on the
; line chooses the folder. An earlier installation's folder is the one
; offered, and that installation is uninstalled before the copy.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define CLE_DESINSTALLATION "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mivor"
!define DESINSTALLATEUR "desinstaller.exe"
; The same program at a scale read from the back of a classroom.
!define RACCOURCI_VIDEOPROJECTEUR "$SMPROGRAMS\Mivor pour vidéoprojecteur.lnk"

Name "Mivor"
OutFile "${SORTIE}"
InstallDir "$PROGRAMFILES64\Mivor"
InstallDirRegKey HKLM "${CLE_DESINSTALLATION}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "Mivor ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Mivor"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Mivor"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "2026 The Mivor developers, GNU GPL 3"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${SOURCE}/LICENCE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

; Program Files and the shortcut for all accounts need an administrator.
!macro ExigerAdministrateur
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 != "admin"
        MessageBox MB_ICONSTOP "Installer ou désinstaller Mivor demande un compte administrateur." /SD IDOK
        SetErrorLevel 740
        Quit
    ${EndIf}
    SetShellVarContext all
!macroend

Function .onInit
    !insertmacro ExigerAdministrateur
FunctionEnd

Function un.onInit
    !insertmacro ExigerAdministrateur
FunctionEnd

; The earlier version goes first, by its own uninstaller, wherever it is:
; one Mivor stays installed, with one shortcut and one entry, and the files
; the new version no longer ships go with it. Run with "_?=" it stays in its
; folder, so that the wait is for its work, and cannot delete itself.
Function DesinstallerPrecedente
    ReadRegStr $0 HKLM "${CLE_DESINSTALLATION}" "InstallLocation"
    ${If} $0 == ""
    ${OrIfNot} ${FileExists} "$0\${DESINSTALLATEUR}"
        Return
    ${EndIf}
    ClearErrors
    ExecWait '"$0\${DESINSTALLATEUR}" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 != 0
        MessageBox MB_ICONSTOP "La version de Mivor installée dans $0 n'a pas pu être désinstallée." /SD IDOK
        Abort
    ${EndIf}
    Delete "$0\${DESINSTALLATEUR}"
    RMDir "$0"
FunctionEnd

Section "Mivor"
    Call DesinstallerPrecedente
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}/*"
    WriteUninstaller "$INSTDIR\${DESINSTALLATEUR}"
    CreateShortcut "$SMPROGRAMS\Mivor.lnk" "$INSTDIR\mivor.exe" "" "$INSTDIR\mivor.exe" 0
    CreateShortcut "${RACCOURCI_VIDEOPROJECTEUR}" "$INSTDIR\mivor.exe" "--echelle 1.5" "$INSTDIR\mivor.exe" 0

    ; The entry of "Programmes et fonctionnalités" (Add/Remove Programs).
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayName" "Mivor"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "DisplayIcon" "$INSTDIR\mivor.exe,0"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "UninstallString" '"$INSTDIR\${DESINSTALLATEUR}"'
    WriteRegStr HKLM "${CLE_DESINSTALLATION}" "QuietUninstallString" '"$INSTDIR\${DESINSTALLATEUR}" /S'
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoModify" 1
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${CLE_DESINSTALLATION}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes: a folder the user chose may hold
; files of their own, and then stays.
Section "Uninstall"
    Delete "$SMPROGRAMS\Mivor.lnk"
    Delete "${RACCOURCI_VIDEOPROJECTEUR}"
    DeleteRegKey HKLM "${CLE_DESINSTALLATION}"
    !include "${FICHIERS}"
    Delete "$INSTDIR\${DESINSTALLATEUR}"
    RMDir "$INSTDIR"
SectionEnd
