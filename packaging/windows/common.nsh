; Hoopforge: what the Windows installer and uninstaller share: the install
; modes, the programs of the folder that run, and the PATH of the install
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define uninstall_key "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hoopforge"
!define user_environment "Environment"
!define machine_environment "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

; For all users (Program Files, the machine's Start menu and uninstall entry,
; administrators only) or for the user alone (%LOCALAPPDATA%\Programs, the
; user's own, no administrator needed).
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_NOUNINSTALL
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Hoopforge"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${uninstall_key}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODEPAGE_SHOWUSERNAME
; Where the mode asked for is refused (/AllUsers without an administrator), status 2.
!define MULTIUSER_INIT_FUNCTIONQUIT refuse_install_mode
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"

VIAddVersionKey "ProductName" "Hoopforge"
VIAddVersionKey "ProductVersion" "@PROJECT_VERSION@"
VIAddVersionKey "FileVersion" "@PROJECT_VERSION@"
VIAddVersionKey "CompanyName" "@HOOPFORGE_VENDOR@"
VIAddVersionKey "LegalCopyright" "@HOOPFORGE_LICENCE@"
VIProductVersion "@hoopforge_file_version@"

Function refuse_install_mode
    SetErrorLevel 2
    Quit
FunctionEnd

; Windows will not open a running program's file for writing, so a file of
; the folder that cannot be opened so is running: that finds the window and
; the tool of this folder alone, however they were started.
; $R1: the program of $INSTDIR that runs, or "".
Function running_program
    StrCpy $R1 ""
    StrCpy $R2 hoopforge.exe
    Call running_file
    StrCpy $R2 hoopforge-cli.exe
    Call running_file
FunctionEnd

Function running_file
    ${If} $R1 == ""
    ${AndIf} ${FileExists} "$INSTDIR\$R2"
        ClearErrors
        FileOpen $R3 "$INSTDIR\$R2" a
        ${If} ${Errors}
            StrCpy $R1 $R2
        ${Else}
            FileClose $R3
        ${EndIf}
    ${EndIf}
FunctionEnd

; Closes each window of $INSTDIR\hoopforge.exe (each visible one that no
; other window owns), as its close box does, and waits up to ten seconds for
; the program to end.
Function close_windows
    StrCpy $R4 0
    ${Do}
        FindWindow $R4 "" "" "" $R4
        ${If} $R4 = 0
            ${Break}
        ${EndIf}
        StrCpy $R7 ""
        System::Call 'user32::IsWindowVisible(p R4) i .R5'
        System::Call 'user32::GetWindow(p R4, i 4) p .R6' ; GW_OWNER
        ${If} $R5 <> 0
        ${AndIf} $R6 P= 0
            System::Call 'user32::GetWindowThreadProcessId(p R4, *i .R5)'
            ; PROCESS_QUERY_LIMITED_INFORMATION
            System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i R5) p .R6'
            ${If} $R6 P<> 0
                System::Call 'kernel32::QueryFullProcessImageNameW(p R6, i 0, w .R7, *i ${NSIS_MAX_STRLEN})'
                System::Call 'kernel32::CloseHandle(p R6)'
            ${EndIf}
        ${EndIf}
        ${If} $R7 == "$INSTDIR\hoopforge.exe"
            DetailPrint "Closing the Hoopforge window"
            SendMessage $R4 ${WM_CLOSE} 0 0 /TIMEOUT=5000
            StrCpy $R4 0 ; from the first again, as the closed one is gone
        ${EndIf}
    ${Loop}
    ${For} $R8 1 100
        Call running_program
        ${If} $R1 != "hoopforge.exe"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
FunctionEnd

; Returns once no program of $INSTDIR runs. Interactively it asks before it
; closes the window, and waits for the tool as long as the user retries;
; where a program runs on, it ends here with status 2, having changed
; nothing. $R0 names what waits ("the installation").
Function stop_running_programs
    ${Do}
        Call running_program
        ${If} $R1 == ""
            Return
        ${EndIf}
        ${If} $R1 == "hoopforge.exe"
            MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Hoopforge is open. It will be closed (it holds nothing to save), so that $R0 can go on." /SD IDOK IDOK close
            Goto refused
        close:
            Call close_windows
            ${If} $R1 == ""
                Return
            ${EndIf}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R1 is still running from $INSTDIR. Close it, then choose Retry; Cancel leaves everything as it is." /SD IDCANCEL IDRETRY again
    refused:
        DetailPrint "$R1 is running from $INSTDIR: nothing was changed"
        SetErrorLevel 2
        Quit
    again:
    ${Loop}
FunctionEnd

; The PATH of the install's users (the machine's for all users, the user's
; own), read whole or not touched: one too long to read here is left alone.
; $R5, $R6: its key; $R7: the PATH; $R8: "" when it was read whole.
Function read_path
    ${If} $MultiUser.InstallMode == "AllUsers"
        StrCpy $R5 HKLM
        StrCpy $R6 "${machine_environment}"
        ClearErrors
        ReadRegStr $R7 HKLM "$R6" "Path"
    ${Else}
        StrCpy $R5 HKCU
        StrCpy $R6 "${user_environment}"
        ClearErrors
        ReadRegStr $R7 HKCU "$R6" "Path"
    ${EndIf}
    StrCpy $R8 ""
    ${If} ${Errors}
        ; Absent, or too long for a string here: only an absent one is empty.
        StrCpy $R7 ""
        StrCpy $R9 0
        ${Do}
            ${If} $R5 == HKLM
                EnumRegValue $R4 HKLM "$R6" $R9
            ${Else}
                EnumRegValue $R4 HKCU "$R6" $R9
            ${EndIf}
            ${If} $R4 == ""
                ${Break}
            ${EndIf}
            ${If} $R4 == "Path"
                StrCpy $R8 "too long"
            ${EndIf}
            IntOp $R9 $R9 + 1
        ${Loop}
    ${EndIf}
    StrLen $R9 "$R7$INSTDIR"
    ${If} $R9 > 1000
        StrCpy $R8 "too long"
    ${EndIf}
FunctionEnd

; An empty PATH is no PATH.
Function write_path
    ${If} $R5 == HKLM
    ${AndIf} $R7 == ""
        DeleteRegValue HKLM "$R6" "Path"
    ${ElseIf} $R5 == HKLM
        WriteRegExpandStr HKLM "$R6" "Path" "$R7"
    ${ElseIf} $R7 == ""
        DeleteRegValue HKCU "$R6" "Path"
    ${Else}
        WriteRegExpandStr HKCU "$R6" "Path" "$R7"
    ${EndIf}
    ; Programs started from now on see it.
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd
