# The navigation shell's bars, menus and focusable views, and the icons.
qt_target_qml_sources(rudaviz_core QML_FILES
  widgets/AppIcon.qml
  widgets/FocusableWidget.qml
  widgets/FocusableCard.qml
  widgets/BrandAppBar.qml
  widgets/BrandTab.qml
  widgets/BellButton.qml
  widgets/ProfileBadge.qml
  widgets/ShellNavItem.qml
  widgets/ShellSideMenu.qml
  widgets/ShellDrawerItem.qml
  widgets/ShellDrawer.qml
  widgets/TabletTitleBar.qml
  widgets/ShellSpinner.qml
  widgets/WaveBottomNavItem.qml
  widgets/WaveBottomNavigation.qml)
