; The Windows installer (scripts/build-windows.sh makes it with makensis): a per-user install,
; without administrator rights, into the user's own programs folder, with a Start-menu shortcut
; and an uninstaller that Windows lists under its apps. /S installs and uninstalls silently.
;
; makensis -DVERSION=1.0 -DWINDOWS_VERSION=1.0.0.0 -DSTAGE=<staged files> -DICON=<.ico>
;          -DOUTFILE=<setup.exe> drownlight.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAME "Drownlight"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drownlight"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Drownlight"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show

VIProductVersion "${WINDOWS_VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} installer"
VIAddVersionKey "CompanyName" "The Drownlight developers"
VIAddVersionKey "LegalCopyright" "Copyright 2026 The Drownlight developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The files, one list for the install and the uninstall, so the uninstaller removes exactly what
; was put there.
!macro Files action
  !insertmacro ${action} "drownlight.exe"
  !insertmacro ${action} "drownlight-sim.exe"
  !insertmacro ${action} "SDL2.dll"
  !insertmacro ${action} "README.txt"
  !insertmacro ${action} "licences\Drownlight.txt"
  !insertmacro ${action} "licences\SDL2.txt"
  !insertmacro ${action} "licences\SDL2_ttf.txt"
  !insertmacro ${action} "licences\FreeType.txt"
  !insertmacro ${action} "licences\HarfBuzz.txt"
  !insertmacro ${action} "licences\Liberation-fonts.txt"
!macroend
!macro Install file
  File "/oname=${file}" "${STAGE}\${file}"
!macroend
!macro Remove file
  Delete "$INSTDIR\${file}"
!macroend

Section "Drownlight"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  CreateDirectory "$INSTDIR\licences"
  !insertmacro Files Install
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The folder is the user's own, so the game keeps its settings beside itself.
  CreateShortcut "$SMPROGRAMS\Drownlight.lnk" "$INSTDIR\drownlight.exe" "" \
                 "$INSTDIR\drownlight.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Drownlight developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\drownlight.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Drownlight.lnk"
  !insertmacro Files Remove
  ; The settings the game kept beside itself go with it; the user's recordings in
  ; %LOCALAPPDATA%\Drownlight stay.
  Delete "$INSTDIR\CFG.INI"
  Delete "$INSTDIR\CFG.INI.tmp"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR\licences"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
