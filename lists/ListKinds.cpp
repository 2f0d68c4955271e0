/*
 * Describes the four list windows, and decides which dropped paths each one takes. A fixed table
 * holds, for each kind, the window name, the string-table ids of its caption, label, list file,
 * filter, drop message and buttons, and two switches. listKindInfo indexes that table by the
 * enum's value, and listFileName and the window code read their ids from the row it returns.
 */
#include "lists/ListKinds.h"

#include "core/StringTable.h"

#include <QFileInfo>

namespace tavrin {

namespace {

// Rows are indexed by int(ListKind), so their order must follow the enum: close programs, open
// files, lock pictures, background music. The close-programs row alone has no filter and no drop
// message and takes no drops; the background-music row alone has no entry mode.
const ListKindInfo Kinds[] = {
    // The three file lists share their buttons' captions from 添加 on; only FrmSdtp's 确定,
    // 应用 and 取消 take other keys.
    {"FrmGbcx",
     Text::ListClosePrograms,
     Text::CloseProgramsListLabel,
     Text::CloseProgramsListFile,
     0,
     0,
     false,
     true,
     {Text::ListOkN, Text::ListApplyP, Text::ListCancelO, Text::ListAddE, Text::ListReplaceF,
      Text::ListDeleteUncheckedG, Text::ListDeleteCheckedH, Text::ListClearI, Text::ListExportJ,
      Text::ListImportK, Text::ListCheckAllL, Text::ListUncheckAllM}},
    {"FrmDkwj",
     Text::ListOpenFiles,
     Text::OpenFilesListLabel,
     Text::OpenFilesListFile,
     Text::AllFilesFilter,
     0,
     true,
     true,
     {Text::FileListOkK, Text::FileListApplyM, Text::FileListCancelL, Text::FileListAddB,
      Text::FileListReplaceC, Text::FileListDeleteUncheckedD, Text::FileListDeleteCheckedE,
      Text::FileListClearF, Text::FileListExportG, Text::FileListImportH, Text::FileListCheckAllI,
      Text::FileListUncheckAllJ}},
    {"FrmSdtp",
     Text::ListLockPictures,
     Text::PicturesListLabel,
     Text::LockPicturesListFile,
     Text::PictureFileFilter,
     Text::DroppedFileNotPicture,
     true,
     true,
     {Text::ProcOkL, Text::ProcApplyN, Text::ProcCancelM, Text::FileListAddB, Text::FileListReplaceC,
      Text::FileListDeleteUncheckedD, Text::FileListDeleteCheckedE, Text::FileListClearF,
      Text::FileListExportG, Text::FileListImportH, Text::FileListCheckAllI, Text::FileListUncheckAllJ}},
    {"FrmBjyy",
     Text::ListBackgroundMusic,
     Text::SoundsListLabel,
     Text::MusicListFile,
     Text::SoundFileFilter,
     Text::DroppedFileNotSound,
     true,
     false,
     {Text::FileListOkK, Text::FileListApplyM, Text::FileListCancelL, Text::FileListAddB,
      Text::FileListReplaceC, Text::FileListDeleteUncheckedD, Text::FileListDeleteCheckedE,
      Text::FileListClearF, Text::FileListExportG, Text::FileListImportH, Text::FileListCheckAllI,
      Text::FileListUncheckAllJ}},
};

bool endsWithText(const QString& lowerPath, int id)
{
    // The path arrives in lower case and the resource text is matched as it stands, so the
    // extension texts must themselves be lower case for the test to ignore case.
    return lowerPath.endsWith(LoadResText(id));
}

} // namespace

const ListKindInfo& listKindInfo(ListKind kind)
{
    return Kinds[int(kind)];
}

QString listFileName(ListKind kind)
{
    return LoadResText(listKindInfo(kind).fileNameId);
}

bool acceptsDroppedPath(ListKind kind, const QString& path)
{
    const QString lower = path.toLower();
    switch (kind) {
    case ListKind::OpenFiles:
        // Any local path is taken here, a folder included.
        return true;
    case ListKind::BackgroundMusic:
        if (QFileInfo(path).isDir())
            return false;
        // .midi, .mid, .mp3, .wav
        for (int id = Text::MidiExtensionLong; id <= Text::WavExtension; ++id) {
            if (endsWithText(lower, id))
                return true;
        }
        return false;
    case ListKind::LockPictures:
        if (QFileInfo(path).isDir())
            return false;
        // .bmp, .cur, .dib, .emf, .gif, .jpg, .ico, .wmf
        for (int id = Text::BmpExtension; id <= Text::WmfExtension; ++id) {
            if (endsWithText(lower, id))
                return true;
        }
        return false;
    case ListKind::ClosePrograms:
        return false;
    }
    return false;
}

} // namespace tavrin
