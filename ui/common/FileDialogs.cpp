// File dialogs built from (description, pattern) filter pairs.
#include "ui/common/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace {

// A description that ends in its own "(...)" list loses it: Qt would otherwise show it twice.
QString BareDescription(const QString& description)
{
    // The match is anchored at the end, so only the last group goes: "Songs (old) (*.mid)" becomes
    // "Songs (old)". A group with parentheses nested inside it does not match as a whole.
    static const QRegularExpression trailingList(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString bare = description;
    bare.remove(trailingList);
    return bare.trimmed();
}

// Splits the list at semicolons and blanks, so "*.JGL;*.JGB" gives "*.jgl" and "*.jgb", in the
// order given.
QStringList Patterns(const QString& patterns)
{
    QStringList out;
    const QStringList parts =
        patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // Windows' "*.*" matched every name; on Linux many names have no dot.
        const QString p = part == QLatin1String("*.*") ? QStringLiteral("*") : part.toLower();
        // Compared after lower-casing, so "*.CUE;*.cue" leaves one pattern.
        if (!out.contains(p)) out << p;
    }
    // A list of nothing but separators would leave empty parentheses in the filter text; it
    // matches every name instead.
    if (out.isEmpty()) out << QStringLiteral("*");
    return out;
}

// The one place where a dialog is built and run; the open, save and core-object entry points all
// end here. `multiple` counts only when `save` is false.
QStringList Run(QWidget* parent, const QString& caption, const QString& directory,
                const FileFilters& filters, bool save, bool multiple)
{
    QFileDialog box(parent, caption, directory);
    box.setObjectName(QStringLiteral("fileDialog"));
    SetFileDialogFilters(box, filters);
    if (save) {
        box.setAcceptMode(QFileDialog::AcceptSave);
        // A save may name a file that does not exist yet, which the existing-file modes would
        // refuse.
        box.setFileMode(QFileDialog::AnyFile);
    } else {
        box.setAcceptMode(QFileDialog::AcceptOpen);
        box.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (box.exec() != QDialog::Accepted) return {};
    return box.selectedFiles();
}

// Asks for a single name, so the list from Run holds one entry, or none after a cancel, which
// becomes an empty text.
QString Ask(QWidget* parent, const QString& caption, const QString& directory,
            const FileFilters& filters, bool save)
{
    const QStringList chosen = Run(parent, caption, directory, filters, save, false);
    return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

QString FileDialogFilter(const QString& description, const QString& patterns)
{
    return BareDescription(description) + QStringLiteral(" (") +
           Patterns(patterns).join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString FileDialogFilter(const FileFilter& filter)
{
    return FileDialogFilter(QString::fromStdString(filter.first),
                            QString::fromStdString(filter.second));
}

QStringList FileDialogFilters(const FileFilters& filters)
{
    QStringList out;
    for (const FileFilter& f : filters) out << FileDialogFilter(f);
    return out;
}

void SetFileDialogFilters(QFileDialog& box, const FileFilters& filters)
{
    // Only Qt's own dialog honours the case-blind filter; a desktop portal matches exactly.
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    // Clears just the case flag and keeps the dialog's other entry filters, such as which kinds of
    // entries it lists.
    box.setFilter(box.filter() & ~QDir::CaseSensitive);
    const QStringList texts = FileDialogFilters(filters);
    box.setNameFilters(texts);
    // With no filters there is no first text to take, so the dialog keeps its own selection.
    if (!texts.isEmpty()) box.selectNameFilter(texts.front());
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const FileFilters& filters)
{
    return Ask(parent, caption, directory, filters, false);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const FileFilters& filters)
{
    return Ask(parent, caption, directory, filters, true);
}

QStringList RunFileDialog(QWidget* parent, const SFileDialog& dialog, bool multiple)
{
    // Names copied from Windows are as often SONG.MID as song.mid: the filters ignore case.
    return Run(parent, QString::fromStdString(dialog.caption),
               QString::fromStdString(dialog.directory), dialog.filters, dialog.save,
               multiple && !dialog.save);
}
