#pragma once

#include <QString>

#include <array>

namespace tavrin {

/// The four list windows, which share one design.
enum class ListKind {
    ClosePrograms,   ///< FrmGbcx, "关闭程序"
    OpenFiles,       ///< FrmDkwj, "打开文件"
    LockPictures,    ///< FrmSdtp, "锁定图片"
    BackgroundMusic, ///< FrmBjyy, "背景音乐"
};

/// What sets one list window apart from the others.
struct ListKindInfo {
    const char* windowName; ///< the window's own name, also its object name
    int captionId;          ///< string-table id of the window's caption
    int labelId;            ///< string-table id of La(0), above the list
    int fileNameId;         ///< string-table id of the list file's name
    int filterId;           ///< file-dialog filter of 添加 and 替换; 0 where the text box is used
    int dropMessageId;      ///< shown at the first refused drop; 0 where every file is taken
    bool acceptsDrops;
    bool hasEntryMode;             ///< loads from and stores into EntryList while EntryListMode is on
    std::array<int, 12> buttonIds; ///< string-table ids of the captions of Btn(0) to Btn(11)
};

/// The facts of \a kind.
const ListKindInfo& listKindInfo(ListKind kind);

/// The list file's name in the program folder ("关闭程序.txt" ...).
QString listFileName(ListKind kind);

/// Whether \a kind takes a dropped file at \a path (after any shortcut was resolved): the
/// extension test ignores case; a folder is no sound or picture file.
bool acceptsDroppedPath(ListKind kind, const QString& path);

} // namespace tavrin
