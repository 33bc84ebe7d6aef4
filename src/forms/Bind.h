#pragma once

#include <dataset/Errors.h>

#include <QObject>

namespace forms {

// Connects a control's signal to a form's handler. The handler runs through
// dataset::guarded, so an error it raises goes to the application's error
// box and never unwinds through Qt. Arguments of the signal are dropped.
template <typename Sender, typename Signal, typename Form>
QMetaObject::Connection bind(Sender* sender, Signal signal, Form* form, void (Form::*handler)())
{
    return QObject::connect(sender, signal, form, [form, handler] { dataset::guarded([&] { (form->*handler)(); }); });
}

} // namespace forms
