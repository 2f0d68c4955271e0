#include "lists/ListKinds.h"

#include "core/StringTable.h"

#include <QFileInfo>

namespace tavrin {

namespace {

const ListKindInfo Kinds[] = {
    // The three file lists share their buttons' captions from 添加 on; only FrmSdtp's 确定,
    // 应用 and 取消 take other keys.
    {"FrmGbcx",
     1800,
     1804,
     193,
     0,
     0,
     false,
     true,
     {1808, 1809, 1810, 1811, 1812, 1813, 1814, 1815, 1816, 1817, 1818, 1819}},
    {"FrmDkwj",
     1801,
     1805,
     191,
     115,
     0,
     true,
     true,
     {1820, 1821, 1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831}},
    {"FrmSdtp",
     1802,
     1806,
     192,
     116,
     148,
     true,
     true,
     {1832, 1833, 1834, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831}},
    {"FrmBjyy",
     1803,
     1807,
     190,
     114,
     120,
     true,
     false,
     {1820, 1821, 1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1830, 1831}},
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
