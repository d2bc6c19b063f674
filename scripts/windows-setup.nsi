; The setup program of Navisaz for 64-bit Windows, made by scripts/windows-package with NSIS:
;   makensis -DVERSION=x.y.z -DSTAGE=folder -DFILES=files.nsh -DREMOVE=remove.nsh -DOUTFILE=setup.exe
; STAGE is the folder as it is installed; FILES and REMOVE list its files and folders one by one,
; so the uninstaller takes away only what the setup program put there and leaves the user's own
; files (and the folders that hold them).
; A 64-bit setup program, as the program it installs (it runs where 32-bit programs may not).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Navisaz"

Name "Navisaz ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Navisaz"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Navisaz ${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Navisaz"
  SetShellVarContext all
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Navisaz"
  ; A shortcut starts in the out path, which is set for them here: the Documents of the user who
  ; installs, where a new drawing's Save As opens (the install folder and its plugin folders are
  ; not the user's to write to; all users' Documents is the shared Public one).
  SetShellVarContext current
  SetOutPath "$DOCUMENTS"
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\Navisaz\Navisaz.lnk" "$INSTDIR\navisaz.exe" "" "$INSTDIR\navisaz.exe" 0
  CreateShortCut "$SMPROGRAMS\Navisaz\Navisaz without AutoCAD.lnk" "$INSTDIR\navisaz.exe" \
    "--embedded-host" "$INSTDIR\navisaz.exe" 0

  ; Windows' list of installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Navisaz"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Navisaz"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\navisaz.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${REMOVE}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Navisaz\Navisaz.lnk"
  Delete "$SMPROGRAMS\Navisaz\Navisaz without AutoCAD.lnk"
  RMDir "$SMPROGRAMS\Navisaz"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The program's one setting, the folder it ran from, names a folder that is gone now.
  DeleteRegValue HKCU "Navisaz" "RUNPATH"
  DeleteRegKey /ifempty HKCU "Navisaz"
  ; The program's own settings (the drawing window's docks, snaps, recent drawings). The user's
  ; data under %APPDATA%\navisaz (the catalogue they may have edited, the support folder) and
  ; Qt's own settings (Software\QtProject) stay.
  DeleteRegKey HKCU "Software\Navisaz"
SectionEnd
