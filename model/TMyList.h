#pragma once

#include <QList>

#include <memory>
#include <stdexcept>
#include <vector>

// An ordered, index-addressed list of record references in insertion order. It never
// owns or frees what it lists: records belong to their account database (or to an
// owning list below), so a record taken out of a table stays valid.
template <class T>
class TMyList
{
public:
    using value_type = T *;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // The record at position i; an index outside the list raises std::out_of_range.
    T *Items(int i) const
    {
        checkIndex(i);
        return m_items.at(i);
    }
    T *operator[](int i) const { return Items(i); }

    void Add(T *item) { m_items.append(item); }
    // Removes the first occurrence, searching from the start; returns its old position
    // or -1 when the item is not listed.
    int Remove(T *item)
    {
        const int i = IndexOf(item);
        if (i >= 0)
            m_items.removeAt(i);
        return i;
    }
    void Delete(int i)
    {
        checkIndex(i);
        m_items.removeAt(i);
    }
    void Clear() { m_items.clear(); }
    int IndexOf(const T *item) const { return static_cast<int>(m_items.indexOf(item)); }

    // Position of the first row whose id equals `id` exactly (a row marked for deletion
    // does not match its positive id); -1 when none.
    int getIndexById(int id) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (m_items.at(i)->id == id)
                return i;
        }
        return -1;
    }

    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    void checkIndex(int i) const
    {
        if (i < 0 || i >= Count())
            throw std::out_of_range("list index out of bounds");
    }

    QList<T *> m_items;
};

// A list that also owns every record ever added to it, for records that live outside an
// account database (the IR code database lists, the dimmer selections). As with the
// tables, a record removed from the list stays valid until the list itself goes.
template <class T>
class TOwningList : public TMyList<T>
{
public:
    T *Add(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        m_owned.push_back(std::move(item));
        TMyList<T>::Add(raw);
        return raw;
    }

private:
    using TMyList<T>::Add;
    std::vector<std::unique_ptr<T>> m_owned;
};
