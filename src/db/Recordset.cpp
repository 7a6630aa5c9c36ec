/*
 * Wraps a RowSource as a cursor that reads one row ahead when it is built, so eof() is known
 * before the first field is read. Reads go straight to the source until recordCount() is called.
 * From then on, the current row and every row after it sit in ahead_, buffered_ switches every
 * accessor to the front of that deque, and moveNext() pops it. position_ counts moves, so the
 * count is position_ plus the rows still held.
 */
#include "db/Recordset.h"

#include "db/Error.h"

namespace db {

Recordset::Recordset(std::unique_ptr<RowSource> source) : source_(std::move(source))
{
    if (!source_) return;
    const int n = source_->columnCount();
    names_.reserve(n);
    for (int i = 0; i < n; ++i)
        names_ << source_->columnName(i);
    // A source with no columns is treated as empty without calling next(); otherwise the first row
    // is fetched now.
    eof_ = n == 0 || !source_->next();
}

void Recordset::moveNext()
{
    if (eof_) throw noCurrentRecord();
    ++position_;
    if (buffered_) {
        ahead_.pop_front();
        eof_ = ahead_.empty();
        return;
    }
    eof_ = !source_->next();
}

int Recordset::fieldCount() const
{
    return int(names_.size());
}

QString Recordset::fieldName(int index) const
{
    if (index < 0 || index >= names_.size()) throw itemNotFound();
    return names_[index];
}

QStringList Recordset::fieldNames() const
{
    return names_;
}

int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::requireIndex(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) throw itemNotFound(name);
    return i;
}

void Recordset::checkRow(int index) const
{
    // Checked before eof_ because close() also sets eof_, so a closed recordset reports that it is
    // closed rather than that it has no current record.
    if (!source_) throw Error(QStringLiteral("Operation is not allowed when the object is closed."));
    if (eof_) throw noCurrentRecord();
    if (index < 0 || index >= names_.size()) throw itemNotFound();
}

QVariant Recordset::value(int index) const
{
    checkRow(index);
    return buffered_ ? ahead_.front().value(index) : source_->value(index);
}

QVariant Recordset::value(const QString& name) const
{
    return value(requireIndex(name));
}

QString Recordset::text(int index) const
{
    checkRow(index);
    return buffered_ ? valueText(ahead_.front().value(index)) : source_->text(index);
}

QString Recordset::text(const QString& name) const
{
    return text(requireIndex(name));
}

bool Recordset::isNull(int index) const
{
    checkRow(index);
    return buffered_ ? ahead_.front().value(index).isNull() : source_->isNull(index);
}

bool Recordset::isNull(const QString& name) const
{
    return isNull(requireIndex(name));
}

qint64 Recordset::recordCount()
{
    if (count_ >= 0) return count_;
    if (!source_) return 0;
    // Reading ahead happens at most once; at the end of an unbuffered source nothing is left to
    // read.
    if (!buffered_ && !eof_) {
        // Keep the current row and every row after it, then serve them from memory.
        const int n = fieldCount();
        auto readRow = [&] {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << source_->value(i);
            return row;
        };
        // The current row is copied before next() moves the source past it.
        ahead_.push_back(readRow());
        while (source_->next())
            ahead_.push_back(readRow());
        buffered_ = true;
    }
    // Rows already passed plus rows held: with position_ 2 and five rows buffered (current
    // included), the count is 7.
    count_ = position_ + qint64(ahead_.size());
    return count_;
}

void Recordset::close()
{
    source_.reset();
    ahead_.clear();
    eof_ = true;
}

} // namespace db
