// kembro_standin.exe <settings.ini>
//
// The stand-in browser: a Windows test program that plays the browser's side of the save and
// nothing more. It shows a browser window, starts Kembro as its child the way the browser
// does, opens the system's real Save dialog on Ctrl+S, on a Ctrl+click or by itself, writes
// what it is told to save, and logs what its dialog received. It ends when Kembro ends (or at
// its bound), so a test runs it to completion and then reads its log and the saved files.
//
// Settings: section [StandIn] of the INI file named by the one argument, read with
// GetPrivateProfileStringA (so a value is one line, blanks around it trimmed). Every key is
// optional; the default follows the "=".
//
//   Unicode=0               1: the Unicode mode, a browser whose windows and Save dialog are
//                           Unicode ones. Every other value is then read with
//                           GetPrivateProfileStringW (the file may be UTF-16LE with its byte-order
//                           mark) and every text is UTF-8 inside; the windows are registered and
//                           made with the wide functions, the main window's caption and the page
//                           view's text are set with SetWindowTextW; the Save dialog is
//                           GetSaveFileNameW (the same flags and types); what it saves, the
//                           "_files" folder, the page file and the log are made with the wide
//                           file functions, Kembro is started with CreateProcessW, and the log is
//                           UTF-8 (a "name" line gives the WM_SETTEXT text Kembro sent as UTF-16,
//                           a "dialog" line the caption read back with GetWindowTextW). With 0
//                           every text is ANSI and the "A" functions take it, as described below.
//
//   Class=OpWindow          class of the main window, used as given ("OpWindow" or
//                           "OperaWindowClass" for a browser Kembro accepts)
//   Minimized=0             1: the main window is minimised (SW_MINIMIZE) once it has come to
//                           the front, before Kembro is started
//   MainHangMs=-1           when 0 or above (and Kembro is started), this long after Kembro was
//                           started the main window's thread logs "hang main window" and stops
//                           handling messages until Kembro has ended (at most TimeOutMs), as a
//                           browser whose window thread blocks: what Kembro asks of the main
//                           window meanwhile (a restore, a raise) waits, and so does every Save
//                           dialog, which that thread runs too
//   Title=Stand-in page     page title: the main window's caption is Title + " - Opera", the
//                           page view's text is Title
//   Browser=current         the page Save dialog's types: "current" htm, html, mht, txt;
//                           "older" htm, html, txt
//   ImageType=jpg           the image Save dialog's one type (an extension without the dot)
//
//   Kembro=<INI folder>\Kembro.exe    the program started as the child
//   Start=command           how it is started:
//                             command   "<Kembro>" <Arguments with %U and %T filled in>
//                             data      "<Kembro>" "data:text/kembro;charset=UTF-8,<options>",
//                                       the options being Arguments with %U and %T filled in,
//                                       URL-escaped (every byte but A-Z a-z 0-9 - . _ ~ as %XX,
//                                       upper-case hex) unless DataEscape=0 (then as they are)
//                             pagefile  "<Kembro>" "<PageFile>", after writing the page file
//                             none      no child: the stand-in stays until its main window is
//                                       closed or the bound is reached
//   Arguments=              command template (command, data); %U and %T are replaced, each
//                           occurrence, by Url and Title; nothing else is touched
//   Url=http://example.com/page.html    what %U becomes
//   DataEscape=1
//   PageFile=<INI folder>\page.html     where the page file is written (pagefile)
//   PageContent=<html><body>Stand-in page</body></html>
//                           the page file's bytes (one line, as read)
//   PageSource=             when set, a file whose bytes are copied into the page file
//                           instead of PageContent (for several lines or UTF-8 bytes)
//
//   Dialogs=0               Save dialogs the stand-in opens by itself after starting Kembro, one
//                           after another, each DelayMs after the start or after the previous
//                           one closed (as a browser command that opens the dialog, and method
//                           "all", would have it)
//   DialogKind=page         kind of those dialogs: "page" or "image"
//   DelayMs=300
//   Caption=Save As         caption of every Save dialog
//   LaterCaption=           when set, one more self-opened dialog after those, with this caption
//   ProposedName=           the text of the file-name box when a dialog opens: empty, the bare
//                           default extension (".htm"), or a name; ProposedName<n> (n = 1, 2, ...,
//                           counting every dialog of the run in opening order) overrides it for
//                           the n-th dialog
//   TypeChange=keep         what the stand-in does to the file-name box when the type changes:
//                             keep      nothing
//                             replace   an extension the name has becomes the new type's
//                             set       as replace, and a name without one gets it
//
//   Layout=explorer         the Save dialog's layout: "explorer", the system's own dialog (see
//                           "Save dialogs" below); "modern", the stand-in's replica of the modern
//                           Save dialog of Windows Vista to 11 (see "The modern Save dialog")
//   ModernOrder=band,grip,cancel,save,toolbar,view
//                           the modern dialog's direct children, in the order they are made (the
//                           default is Windows 11's), by these words; a part left out is not made,
//                           an unknown word is passed over
//   SinkOrder=name,type     the order of the modern dialog's two FloatNotifySink windows: the
//                           name's first ("name,type") or the type's ("type,name")
//
//   SavedPage=              when set, a file whose bytes an html or htm save writes as the page
//                           instead of the stand-in's small page (its _files folder as ever), so
//                           that a save can be of a page of any size and text
//   WriteSaves=1            0: a confirmed dialog writes nothing at all (logged "wrote nothing
//                           <path>"), as a browser that closes its dialog with OK and saves
//                           nothing
//   WriteAfterMs=0          when above 0, a confirmed dialog writes nothing while it handles the
//                           Save press; its files are written WriteAfterMs after the dialog has
//                           closed (the stand-in's window meanwhile busy), and "saved <path>"
//                           logged then, as a browser that saves once its dialog is gone
//
//   Hang=                   a message from Kembro at which the stand-in's dialog stops
//                           answering, as a browser whose dialog thread blocks in it:
//                             name-read   WM_GETTEXT to the file-name box
//                             name-set    WM_SETTEXT to the file-name box
//                             type-select CB_SETCURSEL to the file-type box
//                             press       BM_CLICK on a button of the dialog
//                             enable      WM_ENABLE of the dialog (EnableWindow on it from
//                                         Kembro, which sends it and waits for its answer)
//                           The dialog thread logs "hang <line>" (the line the message has
//                           below; "hang read name" for WM_GETTEXT) and then blocks until Kembro
//                           has ended (at most TimeOutMs); that message and every later one from
//                           outside are then dropped unanswered and unlogged
//   HangAt=1                the Hang message of this count (1: the first from Kembro) hangs
//   PressAnswerMs=0         when above 0, a BM_CLICK from Kembro on a button of the dialog is
//                           handled at once (the Save press writes its files during it, unless
//                           WriteSaves or WriteAfterMs say otherwise, and ends the dialog), and
//                           the answer is then held back PressAnswerMs more before the window
//                           procedure returns, the dialog's thread busy meanwhile (a plain wait);
//                           -1 holds it until Kembro has ended (at most TimeOutMs), as a press
//                           that never returns. Nothing more is logged for it.
//
//   TimeAnswers=0           1: when a Save dialog has ended, the log gets "answered <ms> ms in <n>
//                           messages": how long, in milliseconds with three decimals, the dialog
//                           kept the senders of the n messages from other threads waiting — its
//                           handling of each and, before each but the first, the time its thread
//                           was busy with its own work since the previous answer (how it is
//                           counted: standin/standin_answer_clock.h). A sender that sends at once
//                           waits that long for the browser in all. "answered unknown: ..." when
//                           the dialog's thread gave no idle notice to count by.
//
//   Log=<INI path less its extension>.log    the log, made anew at the start
//   TimeOutMs=60000         the bound: when Kembro has not ended by then, the stand-in logs
//                           "timeout", ends Kembro and itself
//
// Windows. The main window (client area 400 x 300, placed at 40,40) holds one child, the page
// view (class "OperaWindowClass", text Title), filling it. Below the page view, each the only
// child of the one before and filling it, four page windows of the classes "OperaWindowClass",
// "OpWindow", "OperaWindowClass", "OperaWindowClass". The innermost paints the page picture
// (client coordinates, in RGB): the top-left quarter x 0-199, y 0-149 red FF0000; the top-right
// quarter x 200-399, y 0-149 green 00FF00; the bottom-left quarter x 0-199, y 150-299 blue
// 0000FF; the bottom-right quarter x 200-399, y 150-299 white FFFFFF. The main window keeps the
// keyboard focus, and the mouse pointer is put on the page's centre when the window shows, so
// that Kembro's synthetic Ctrl+S and Ctrl+click (no movement) land where a user's would.
//
// Save dialogs (Layout=explorer): GetSaveFileNameA (GetSaveFileNameW in the Unicode mode),
// OFN_EXPLORER | OFN_ENABLEHOOK | OFN_HIDEREADONLY, owned by the main window, no default
// extension, filter index 1, the title Caption and the file name ProposedName. Types
// (description, pattern), in both layouts:
//   page, current: "HTML file (*.htm)" *.htm, "HTML file (*.html)" *.html,
//                  "Web archive (*.mht)" *.mht, "Text file (*.txt)" *.txt
//   page, older:   "HTML file (*.htm)" *.htm, "HTML file (*.html)" *.html, "Text file (*.txt)" *.txt
//   image:         "Image (*.<ImageType>)" *.<ImageType>
// Ctrl+S on the main window opens a page dialog, Ctrl + left click on the page an image dialog,
// unless a dialog is open already (a dialog of its own then waits until that one has ended).
//
// The modern Save dialog (Layout=modern): a modal "#32770" made with DialogBoxIndirectParamA
// (DialogBoxIndirectParamW in the Unicode mode) from an in-memory template, owned by the main
// window, caption Caption, client area 600 x 420, shown as the foreground window. Its direct
// children, made in the order of ModernOrder (">" marks a window's one child):
//   band     WorkerW > ReBarWindow32 > Address Band Root > msctls_progress32 > Breadcrumb Parent >
//            ToolbarWindow32; inside Address Band Root after the progress bar, hidden, the address
//            box ComboBoxEx32 (CBS_DROPDOWN, id 0xA205) > ComboBox > Edit, as comctl32 makes them
//            (under Wine both take the box's id, 0xA205: the real dialog's, once the address was
//            edited)
//   grip     ScrollBar, SBS_SIZEGRIP
//   cancel   Button "Cancel", id 2 (IDCANCEL)
//   save     Button "&Save", id 1 (IDOK)
//   toolbar  ToolbarWindow32
//   view     DUIViewWndClassName > DirectUIHWND > two FloatNotifySink windows in the order of
//            SinkOrder: the name sink holds ComboBox (CBS_DROPDOWN, id 0x47C) > Edit (id 1001,
//            0x3E9: the file-name box); the type sink holds ComboBox (CBS_DROPDOWNLIST, id 0x470:
//            the file-type box) with the types listed below
// WorkerW, Address Band Root, Breadcrumb Parent, DUIViewWndClassName, DirectUIHWND and
// FloatNotifySink are the stand-in's own classes; the others are the system's and comctl32's.
// When it opens, the name box holds ProposedName and type 0 is chosen. The type is taken only
// where a real combo box's notification goes, to its parent: the type sink, on WM_COMMAND
// CBN_SELCHANGE or CBN_SELENDOK whose lParam is the type box, takes the type box's selection as
// the chosen type and changes the name box as TypeChange says; a WM_COMMAND to the dialog itself
// changes no type. The Save press (IDOK) reads the name box: empty, nothing happens and the
// dialog stays open; else its text is the path to save at (a name that is not a full path, with
// no drive or "\\", lies in the INI file's folder, the dialog's current folder), written as
// below by the chosen type, and the dialog ends. IDCANCEL cancels it.
//
// What a confirmed dialog saves at the chosen path, by the type chosen:
//   htm, html   an HTML file naming the title, plus the folder "<name>_files" beside it (name:
//               the file name less its extension) holding "page.css"
//   mht         a web archive, beginning "MIME-Version: 1.0"
//   txt         the title and CR LF
//   image       "image <ImageType>" and CR LF
// (page.css: "body { color: black; }" and CR LF, 24 bytes.)
//
//   WriteSlowlyMs=0         when above 0, a confirmed htm or html save writes the page file and
//                           page.css as above, then, after the dialog has closed, goes on
//                           appending a 32-byte line to page.css every 25 ms, WriteSlowlyMs / 25
//                           times (from a thread of its own, so the stand-in keeps answering
//                           meanwhile), as a browser still writing the page's parts: the saved
//                           tree keeps growing for about WriteSlowlyMs after the Save press, and
//                           page.css ends at 24 + 32 x (WriteSlowlyMs / 25) bytes
//
// The log: one line per event, CR LF after each, written as it happens:
//   dialog "<caption>"      a Save dialog has opened (its caption as the window shows it)
//   key ctrl+s              the main window got S with Ctrl down
//   click image             the page got a left click with Ctrl down
//   select <index>          CB_SETCURSEL to the file-type box
//   notify selchange        WM_COMMAND CBN_SELCHANGE from the file-type box, to the dialog
//   notify selendok         WM_COMMAND CBN_SELENDOK from the file-type box, to the dialog
//   command <id> <code>     any other WM_COMMAND to the dialog (control id, notification code)
//   name "<text>"           WM_SETTEXT to the file-name box
//   hotkey                  WM_SYSCOMMAND SC_HOTKEY to the dialog
//   disable | enable        WM_ENABLE of the dialog (EnableWindow on it)
//   press <button text>     BM_CLICK to one of the dialog's buttons, its text less "&" ("press Save")
//   saved <path>            a dialog was confirmed and its file written there, while the dialog
//                           handles the Save press (WriteSlowlyMs writes on after it,
//                           WriteAfterMs writes only after it)
//   failed <path>           a dialog was confirmed but its file could not be written there
//   wrote nothing <path>    a dialog was confirmed and, as WriteSaves=0 says, nothing written
//   sink selchange          WM_COMMAND CBN_SELCHANGE with the file-type box's id, to the modern
//                           dialog's type sink
//   sink selendok           the same, CBN_SELENDOK
//   sink command <id> <code>    any other WM_COMMAND to the type sink
//   <line> at <class> 0x<id>    in the modern dialog, a message of those above (WM_SETTEXT,
//                           CB_SETCURSEL, WM_COMMAND, BM_CLICK) that reached another of its
//                           windows: the line it has above, then that window's class and control
//                           id in lower-case hex; a WM_SETTEXT is "text" there, not "name":
//                           'text "C:\x.html" at Edit 0xa205', 'select 0 at ComboBox 0x47c'
//   hang <line>             the message of Hang and HangAt came: the dialog stops answering
//   hang main window        MainHangMs has passed: the main window's thread stops handling
//                           messages
//   answered <ms> ms in <n> messages    a Save dialog has ended (TimeAnswers=1 only)
//   answered unknown: ...   the same, when the time could not be told
//   closed box "<caption>"  Kembro has ended while a box of the dialog's own was up (such as the
//                           system dialog's "Invalid character(s) in path" about a name it
//                           refuses); the stand-in closes it before it cancels the dialog
//   cancelled               a dialog ended without a file
//   kembro exit <code>      Kembro ended with this exit code (decimal)
//   start failed            Kembro could not be started (the stand-in then ends with code 2)
//   timeout                 the bound was reached (the stand-in then ends with code 3)
// The dialog's messages are logged only when they come from another thread (InSendMessage),
// that is from Kembro, and not while one of the logged windows is handling another message:
// what the dialog does to its own controls, also in answer to Kembro's message, is not logged.
// In the explorer dialog the file-name box is the edit control inside the dialog's name combo
// box (cmb13) where it has one, else its edit control edt1; the file-type box is cmb1. In both
// layouts every direct "Button" child of the dialog is watched for BM_CLICK. When Kembro ends
// while a dialog is open, the dialog is cancelled; dialogs not yet opened are not opened.
// The stand-in's exit code is 0 once Kembro has ended.
#pragma once

#include <string>
#include <vector>

namespace kembro::standin {

enum class StartMode { Command, Data, PageFile, None };
enum class DialogKind { Page, Image };
enum class TypeChange { Keep, Replace, Set };
enum class Hang { None, NameRead, NameSet, TypeSelect, Press, Enable };
enum class Layout { Explorer, Modern };

struct Settings {
  bool unicode = false;
  std::string className;
  bool minimized = false;
  int mainHangMs = -1;  // -1: never
  std::string title;
  bool olderBrowser = false;
  std::string imageType;

  std::string kembro;
  StartMode start = StartMode::Command;
  std::string arguments;
  std::string url;
  bool dataEscape = true;
  std::string pageFile;
  std::string pageContent;
  std::string pageSource;

  int dialogs = 0;
  DialogKind dialogKind = DialogKind::Page;
  int delayMs = 300;
  std::string caption;
  std::string laterCaption;
  TypeChange typeChange = TypeChange::Keep;
  Layout layout = Layout::Explorer;
  std::vector<std::string> modernOrder;  // the modern dialog's parts, in the order they are made
  bool typeSinkFirst = false;            // SinkOrder=type,name
  std::string savedPage;
  int writeSlowlyMs = 0;
  bool writeSaves = true;
  int writeAfterMs = 0;
  Hang hang = Hang::None;
  int hangAt = 1;
  bool timeAnswers = false;
  int pressAnswerMs = 0;  // -1: held until Kembro has ended

  std::string log;
  int timeOutMs = 60000;

  std::string iniPath;  // for the per-dialog ProposedName<n>
  // The file-name box's text for dialog number `n` (1-based, in opening order).
  std::string ProposedName(int n) const;
};

// Reads the settings; unknown values of the enumerated keys take the default.
Settings ReadSettings(const std::string& iniPath);

}  // namespace kembro::standin
