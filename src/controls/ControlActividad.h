#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace controls {

// What the lookup dialog needs of the activity selection control. The control lives with the
// selection controls, a layer above this one, which install its maker at start-up; until then a
// window gets no control and offers no activity filter.
class ControlActividad {
public:
    virtual ~ControlActividad() = default;

    // The control as a widget of its window, which owns it.
    virtual QWidget *Control() = 0;
    // The activity code typed in the control.
    virtual QString Text() const = 0;
    virtual void SetText(const QString &value) = 0;
    // "P" points the control at supplier activities, anything else at customer activities.
    virtual QString ClienteOProveedor() const = 0;
    virtual void SetClienteOProveedor(const QString &value) = 0;
    virtual bool VisibleEnPantalla() const = 0;
    virtual void SetVisibleEnPantalla(bool value) = 0;

    using Fabrica = std::function<ControlActividad *(QWidget *parent)>;
    // Installs the maker; an empty one uninstalls it.
    static void InstalarFabrica(Fabrica fabrica);
    // A new control owned by `parent`, or nullptr while no maker is installed.
    static ControlActividad *Crear(QWidget *parent);
};

}  // namespace controls
