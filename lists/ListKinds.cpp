#include "lists/ListKinds.h"

#include "core/StringTable.h"

#include <QFileInfo>

namespace tavrin {

namespace {

const ListKindInfo Kinds[] = {
    {"FrmGbcx", "关闭程序", "关闭程序列表(&A)：", 193, 0, 0, false, true,
     {"确定(&N)", "应用(&P)", "取消(&O)", "添加(&E)", "替换(&F)", "删除未选(&G)", "删除已选(&H)", "清空(&I)",
      "导出(&J)...", "导入(&K)...", "全部选中(&L)", "取消全部选中(&M)"}},
    {"FrmDkwj", "打开文件", "打开文件列表(可把文件拖放到列表中)(A)：", 191, 115, 0, true, true,
     {"确定(&K)", "应用(&M)", "取消(&L)", "添加(&B)...", "替换(&C)...", "删除未选(&D)", "删除已选(&E)",
      "清空(&F)", "导出(&G)...", "导入(&H)...", "全部选中(&I)", "取消全部选中(&J)"}},
    {"FrmSdtp", "锁定图片", "图片列表(可把图片文件拖放到列表中)(&A)：", 192, 116, 148, true, true,
     {"确定(&L)", "应用(&N)", "取消(&M)", "添加(&B)...", "替换(&C)...", "删除未选(&D)", "删除已选(&E)",
      "清空(&F)", "导出(&G)...", "导入(&H)...", "全部选中(&I)", "取消全部选中(&J)"}},
    {"FrmBjyy", "背景音乐", "声音文件列表(可以把声音文件拖放到列表中)(&A)：", 190, 114, 120, true, false,
     {"确定(&K)", "应用(&M)", "取消(&L)", "添加(&B)...", "替换(&C)...", "删除未选(&D)", "删除已选(&E)",
      "清空(&F)", "导出(&G)...", "导入(&H)...", "全部选中(&I)", "取消全部选中(&J)"}},
};

bool endsWithText(const QString& lowerPath, int id)
{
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

bool AcceptsDroppedPath(ListKind kind, const QString& path)
{
    const QString lower = path.toLower();
    switch (kind) {
    case ListKind::OpenFiles:
        return true;
    case ListKind::BackgroundMusic:
        if (QFileInfo(path).isDir())
            return false;
        // .midi, .mid, .mp3, .wav
        for (int id = 1171; id <= 1174; ++id) {
            if (endsWithText(lower, id))
                return true;
        }
        return false;
    case ListKind::LockPictures:
        if (QFileInfo(path).isDir())
            return false;
        // .bmp, .cur, .dib, .emf, .gif, .jpg, .ico, .wmf
        for (int id = 1175; id <= 1182; ++id) {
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
